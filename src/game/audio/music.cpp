// The two tunes: each loops while its scene lasts and is silent elsewhere.
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

#include "game/audio/audio.h"

namespace pakumo {
namespace {

// Current directory + "/" + name, built in a fixed buffer so that starting a
// tune inside a tick allocates nothing.
std::string_view TunePath(const char* tune_name) {
  static std::array<char, 4352> buffer;
  const std::size_t name_length = std::strlen(tune_name);
  std::size_t length = 0;
  if (getcwd(buffer.data(), buffer.size() - name_length - 2) != nullptr) {
    length = std::strlen(buffer.data());
  } else {
    buffer[0] = '.';  // no usable current directory: look right here
    length = 1;
  }
  buffer[length++] = '/';
  std::memcpy(buffer.data() + length, tune_name, name_length);
  length += name_length;
  buffer[length] = '\0';
  return {buffer.data(), length};
}

}  // namespace

void StartTune(Game& g, const char* tune_name) {
  Player& player = *g.player;
  player.SetFileName(TunePath(tune_name));
  player.Open();
  player.Play();
  // Play asks for a notice by itself; the value set here makes the first
  // replay ask as well, and every replay after it again by default.
  player.SetNotify(true);
}

void StopMusic(Game& g) {
  Player& player = *g.player;
  // The stop asks for no notice of its own; the interrupted play's notice
  // finds a scene without music and is ignored.
  player.SetNotify(false);
  player.Stop();
  player.Close();
}

void PlayerNotify(Game& g) {
  if (g.s.Scene == SceneTitle || g.s.Scene == ScenePlay) g.player->Play();
}

}  // namespace pakumo
