// A sound device that writes down every call made of it, one line each
// ("effect 4", "effects held", "gain 0.64", "load pakumo_title.mid",
// "tune start", "tune pause", "tune resume 850", "tune halt").
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/sound_device.h"

namespace pakumo::testing {

class RecordingSound : public SoundDevice {
 public:
  bool plays_tunes = true;  // what PlaysTunes answers
  bool loads = true;        // what LoadTune answers
  std::uint32_t loaded_length_ms = 0;
  std::string built_in;  // the tune BuiltInTune hands over; empty: the file is read
  const MidiFileInfo* built_in_info = nullptr;  // and what it holds, when given
  std::vector<std::string> calls;

  void PlayEffect(int sound) override { calls.push_back("effect " + std::to_string(sound)); }
  void HoldEffects(bool held) override {
    calls.push_back(held ? "effects held" : "effects released");
  }
  void SetGain(float gain) override {
    char text[32];
    std::snprintf(text, sizeof text, "gain %g", static_cast<double>(gain));
    calls.emplace_back(text);
  }
  bool PlaysTunes() override { return plays_tunes; }
  BuiltIn BuiltInTune(std::string_view) override {
    return {{reinterpret_cast<const std::uint8_t*>(built_in.data()), built_in.size()},
            built_in_info};
  }
  bool LoadTune(std::string_view path, std::span<const std::uint8_t>,
                const MidiFileInfo& info) override {
    const std::size_t slash = path.rfind('/');
    calls.push_back("load " +
                    std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    loaded_length_ms = info.length_ms;
    return loads;
  }
  void StartTune() override { calls.push_back("tune start"); }
  void PauseTune() override { calls.push_back("tune pause"); }
  void ResumeTune(std::uint32_t at_ms) override {
    calls.push_back("tune resume " + std::to_string(at_ms));
  }
  void HaltTune() override { calls.push_back("tune halt"); }

  // The calls of one kind: Calls("tune"), Calls("effect").
  std::vector<std::string> Calls(std::string_view kind) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
      if (call.starts_with(kind)) out.push_back(call);
    return out;
  }
};

}  // namespace pakumo::testing
