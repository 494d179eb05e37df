// pakumo_assetgen <repository root>
//
// Draws every picture, synthesises every sound and writes both tunes into
// assets/, plus docs/contact-sheet.png with all pictures at twice their size.
// Everything is computed from fixed seeds: a rerun gives identical files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/assets/assets.h"
#include "generators.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Both faces come from fixed system paths, not from the repository, so the pixels of the lettering
// depend on the fonts installed there.
constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A failed open leaves the stream in an error state in which `write` does nothing, so the one test
// at the end reports that too. An existing file is emptied first.
bool WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// All pictures at 2x, key colours shown as they are stored, each in a thin
// frame with its index and name above it.
Image ContactSheet(const std::vector<Image>& pictures, const Font& font) {
  const Rgb background{96, 100, 108}, frame{150, 154, 162}, label{240, 240, 240};
  const int max_width = 1000, margin = 16, label_h = 18;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = margin, y = margin, row_h = 0, width = 0;
  for (const Image& p : pictures) {
    // Two pixels of sheet per picture pixel, one of frame on each side and 18 rows for the label:
    // a 40x40 picture takes 82x100.
    const int w = 2 * p.width() + 2, h = 2 * p.height() + 2 + label_h;
    // The second condition keeps a picture too wide even for an empty row from opening a new row
    // for nothing.
    if (x + w > max_width - margin && x > margin) {
      x = margin;
      y += row_h + margin;
      row_h = 0;
    }
    places.push_back({x, y});
    // A narrow picture still gets 120 pixels, for the sake of its label. `x` now includes the gap
    // after the picture, so `width` ends up with the right margin in it.
    x += std::max(w, 120) + margin;
    width = std::max(width, x);
    row_h = std::max(row_h, h);
  }
  Image sheet(std::max(width, max_width), y + row_h + margin, background);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Image& p = pictures[i];
    const auto [px, py] = places[i];
    // The label goes by position in the list, while main picks pictures by `item.index`; the two
    // agree as long as entry i of the catalogue has index i.
    const pakumo::PictureEntry& item = pakumo::PictureCatalogue[i];
    char text[64];
    std::snprintf(text, sizeof text, "%02d %.*s", item.index, static_cast<int>(item.name.size()),
                  item.name.data());
    const Mask m = font.Render(text, 13);
    Paint(sheet, m, px, py + 2, label);
    const int top = py + label_h;
    // The whole rectangle gets the frame colour and is then covered by 2x2 blocks set in by one
    // pixel, which leaves a one-pixel frame.
    sheet.FillRect(px, top, px + 2 * p.width() + 2, top + 2 * p.height() + 2, frame);
    for (int yy = 0; yy < p.height(); ++yy)
      for (int xx = 0; xx < p.width(); ++xx)
        sheet.FillRect(px + 1 + 2 * xx, top + 1 + 2 * yy, px + 3 + 2 * xx, top + 3 + 2 * yy,
                       p.At(xx, yy));
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pakumo_assetgen <repository root>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path pictures_dir = root / "assets" / "pictures";
  const fs::path sounds_dir = root / "assets" / "sounds";
  const fs::path music_dir = root / "assets" / "music";
  const fs::path docs_dir = root / "docs";
  std::error_code ec;
  for (const fs::path& d : {pictures_dir, sounds_dir, music_dir, docs_dir}) {
    fs::create_directories(d, ec);
    // Tests `ec` and not the return value, which is false as well when the folder was there
    // already.
    if (ec) {
      std::fprintf(stderr, "pakumo_assetgen: cannot create %s: %s\n", d.string().c_str(),
                   ec.message().c_str());
      return 1;
    }
  }

  const Font bold(BoldFont);
  const Font regular(RegularFont);
  const std::vector<Image> pictures = DrawPictures(Fonts{bold, regular});
  for (const pakumo::PictureEntry& item : pakumo::PictureCatalogue) {
    // The catalogue's index picks the drawn picture, so DrawPictures must keep the same order. A
    // wrong size ends the run before that file is written, but earlier ones are already on disk.
    const Image& p = pictures[static_cast<std::size_t>(item.index)];
    if (p.width() != item.width || p.height() != item.height) {
      std::fprintf(stderr, "pakumo_assetgen: picture %d is %dx%d, not %dx%d\n", item.index,
                   p.width(), p.height(), item.width, item.height);
      return 1;
    }
    const fs::path path = pictures_dir / std::string(item.file);
    if (!p.WritePng(path.string())) {
      std::fprintf(stderr, "pakumo_assetgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }

  const auto sounds = MakeSounds();
  for (const pakumo::SoundEntry& item : pakumo::SoundCatalogue) {
    const fs::path path = sounds_dir / std::string(item.file);
    if (!WriteBytes(path, sounds[static_cast<std::size_t>(item.index)])) {
      std::fprintf(stderr, "pakumo_assetgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }

  // Both tunes are composed here, before either is written.
  const struct {
    std::string_view file;
    std::vector<std::uint8_t> bytes;
  } tunes[] = {{pakumo::TitleTuneFile, TitleTune()}, {pakumo::GameTuneFile, GameTune()}};
  for (const auto& t : tunes) {
    const fs::path path = music_dir / std::string(t.file);
    if (!WriteBytes(path, t.bytes)) {
      std::fprintf(stderr, "pakumo_assetgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }

  const fs::path sheet = docs_dir / "contact-sheet.png";
  if (!ContactSheet(pictures, regular).WritePng(sheet.string())) {
    std::fprintf(stderr, "pakumo_assetgen: cannot write %s\n", sheet.string().c_str());
    return 1;
  }
  return 0;
}
