// Decoding the pictures built into the program, and handing out its sounds.
#include "game/assets/assets.h"

#include <cstdio>
#include <utility>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace pakumo {

// Defined in the file the build makes from assets/pictures and assets/sounds.
namespace embedded {
std::span<const std::uint8_t> Picture(int index);
std::span<const std::uint8_t> Sound(int index);
std::span<const std::uint8_t> Icon(int size);
}  // namespace embedded

std::span<const std::uint8_t> PictureFile(int index) {
  // The generated lookup is only reached with an index from 0 to PictureCount - 1; others give an
  // empty span, which DecodePicture reports as "no data".
  if (index < 0 || index >= PictureCount) return {};
  return embedded::Picture(index);
}

std::span<const std::uint8_t> SoundFile(int index) {
  if (index < 0 || index >= SoundCount) return {};
  return embedded::Sound(index);
}

std::optional<Icon> LoadIcon() {
  const std::span<const std::uint8_t> png = embedded::Icon(64);
  if (png.empty()) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four bytes a pixel whatever the PNG holds, so a 64 x 64 icon fills
  // 16384 bytes. `channels` receives the file's own count and isn't used.
  stbi_uc* rgba =
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (rgba == nullptr) return std::nullopt;
  // The pixels are copied into the vector because stb_image owns its buffer, which is freed next.
  Icon icon{w, h, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(w) * h * 4)};
  stbi_image_free(rgba);
  return icon;
}

std::optional<Picture> DecodePicture(const PictureEntry& item, std::span<const std::uint8_t> png,
                                     std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Picture> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (png.empty()) return fail("no data");
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (png.size() > 0x7fffffff) return fail("file too large");
  int w = 0, h = 0, channels = 0;
  // Three bytes a pixel: any alpha in the PNG is dropped, and what is see-through is told by the
  // entry's key colour alone.
  stbi_uc* rgb =
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 3);
  if (!rgb) {
    const char* reason = stbi_failure_reason();
    return fail(std::string("not a readable PNG (") + (reason ? reason : "unknown") + ")");
  }
  // The pattern sizes copied below come from the catalogue, so they only fit a picture of the
  // catalogue's size. This exit has to free the decoded buffer too.
  if (w != item.width || h != item.height) {
    stbi_image_free(rgb);
    return fail("is " + std::to_string(w) + "x" + std::to_string(h) + ", expected " +
                std::to_string(item.width) + "x" + std::to_string(item.height));
  }
  Picture picture;
  picture.width = w;
  picture.height = h;
  picture.pattern_width = item.pattern_width;
  picture.pattern_height = item.pattern_height;
  picture.key = item.key;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Rows follow each other without padding: in a picture 400 wide, column 2 of row 1 is pixel
    // 402, its red at byte 1206.
    const stbi_uc* p = rgb + 3 * i;
    picture.pixels[i] = Rgb{p[0], p[1], p[2]}.packed();
  }
  stbi_image_free(rgb);
  return picture;
}

namespace {

// A picture of its catalogue size that shows nothing: all key colour, or black
// when the picture has no key.
Picture BlankPicture(const PictureEntry& item) {
  Picture picture;
  picture.width = item.width;
  picture.height = item.height;
  picture.pattern_width = item.pattern_width;
  picture.pattern_height = item.pattern_height;
  picture.key = item.key;
  // Filling with the key colour makes every pixel one that isn't drawn; without a key there is no
  // such colour.
  const std::uint32_t fill = item.key ? item.key->packed() : colours::Black.packed();
  picture.pixels.assign(
      static_cast<std::size_t>(item.width) * static_cast<std::size_t>(item.height), fill);
  return picture;
}

}  // namespace

ImageList LoadPictureList() {
  ImageList list;
  for (const PictureEntry& item : PictureCatalogue) {
    std::string error;
    std::optional<Picture> picture = DecodePicture(item, PictureFile(item.index), &error);
    if (picture) {
      list.Add(std::move(*picture));
    } else {
      // The names are string_views, so their lengths are passed with %.*s rather than trusting in
      // a closing NUL.
      std::fprintf(stderr, "pakumo: picture %d '%.*s' (%.*s) is damaged: %s\n", item.index,
                   static_cast<int>(item.name.size()), item.name.data(),
                   static_cast<int>(item.file.size()), item.file.data(), error.c_str());
      // A damaged picture still takes its place in the list. Were number 3 left out, number 4
      // would be added in its position and all later ones would shift too.
      list.Add(BlankPicture(item));
    }
  }
  return list;
}

}  // namespace pakumo
