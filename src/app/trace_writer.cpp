#include "app/trace_writer.h"

#include <cstdint>
#include <type_traits>

namespace pakumo {
namespace {

// A field as the trace shows it: a number at the field's own width and
// signedness, a slot array in slot order, a digit string as a JSON string.
template <typename Field>
void AppendField(std::string& out, const Field& value) {
  if constexpr (std::is_same_v<Field, ShortString>) {
    AppendJsonString(out, value.view());
  } else if constexpr (std::is_enum_v<Field> || std::is_integral_v<Field>) {
    AppendNumber(out, static_cast<std::int64_t>(value));
  } else {
    out += '[';
    for (int i = 1; i <= value.size(); ++i) {
      if (i > 1) out += ',';
      AppendNumber(out, static_cast<std::int64_t>(value[i]));
    }
    out += ']';
  }
}

}  // namespace

TraceWriter::TraceWriter(std::FILE* file) : file_(file) { line_.reserve(1 << 17); }

TraceWriter::~TraceWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TraceWriter::WriteTick(long tick, int input, const GameState& s, CallLog& log) {
  std::string& o = line_;
  o.clear();
  o += "{\"tick\":";
  AppendNumber(o, tick);
  o += ",\"input\":";
  AppendNumber(o, input);
  o += ",\"seed\":";
  AppendNumber(o, static_cast<std::int64_t>(s.Seed));
  o += ",\"state\":{";
  VisitFields(s, [&o](const char* name, const auto& value) {
    o += '"';
    o += name;
    o += "\":";
    AppendField(o, value);
    o += ',';
  });
  o.back() = '}';
  o += ",\"draw\":[";
  o += log.draw();
  o += "],\"sound\":[";
  o += log.sound();
  o += "],\"music\":[";
  o += log.music();
  o += "]}";
  log.Clear();

  if (file_ != nullptr && !failed_) {
    if (std::fwrite(o.data(), 1, o.size(), file_) != o.size() || std::fputc('\n', file_) == EOF)
      failed_ = true;
  }
  return !failed_;
}

}  // namespace pakumo
