// The part of the libretro API this core uses, declared from the libretro
// project's documentation of it (API version 1): the functions a core
// exports, the callbacks a frontend hands it, and the few commands,
// devices, keys and structures it speaks of. Values and layouts are the
// documented ones; nothing else of the API is declared.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define PAKUMO_RETRO_EXPORT extern "C" __declspec(dllexport)
#else
#define PAKUMO_RETRO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace retro {

constexpr unsigned ApiVersion = 1;

// ---- devices and their inputs -----------------------------------------------

constexpr unsigned DeviceJoypad = 1;
constexpr unsigned DeviceKeyboard = 3;
constexpr unsigned DeviceAnalog = 5;

// The RetroPad's buttons, by the SNES pad's names: B is the bottom face
// button, A the right one, Y the left one and X the top one.
enum JoypadButton : unsigned {
  JoypadB = 0,
  JoypadY = 1,
  JoypadSelect = 2,
  JoypadStart = 3,
  JoypadUp = 4,
  JoypadDown = 5,
  JoypadLeft = 6,
  JoypadRight = 7,
  JoypadA = 8,
  JoypadX = 9,
};

constexpr unsigned AnalogLeftStick = 0;  // the index of DeviceAnalog
constexpr unsigned AnalogX = 0;
constexpr unsigned AnalogY = 1;

// Keys as the keyboard callback names them (SDL 1.2's key symbols).
enum Key : unsigned {
  KeyBackspace = 8,
  KeyTab = 9,
  KeyReturn = 13,
  KeyPause = 19,
  KeyEscape = 27,
  KeySpace = 32,
  KeyPlus = 43,
  KeyMinus = 45,
  KeyDigit0 = 48,  // to KeyDigit0 + 9
  KeyEquals = 61,
  KeyLetterA = 97,  // to KeyLetterA + 25: the lower-case letters
  KeyDelete = 127,
  KeyKeypad0 = 256,  // to KeyKeypad0 + 9
  KeyKeypadPeriod = 266,
  KeyKeypadDivide = 267,
  KeyKeypadMultiply = 268,
  KeyKeypadMinus = 269,
  KeyKeypadPlus = 270,
  KeyKeypadEnter = 271,
  KeyKeypadEquals = 272,
  KeyUp = 273,
  KeyDown = 274,
  KeyRight = 275,
  KeyLeft = 276,
  KeyInsert = 277,
  KeyHome = 278,
  KeyEnd = 279,
  KeyPageUp = 280,
  KeyPageDown = 281,
  KeyF1 = 282,  // to KeyF1 + 14: F15
  KeyRightShift = 303,
  KeyLeftShift = 304,
  KeyRightCtrl = 305,
  KeyLeftCtrl = 306,
  KeyRightAlt = 307,
  KeyLeftAlt = 308,
  KeyLast = 342,  // one past the last key the API names
};

constexpr std::uint16_t ModifierAlt = 0x04;

// ---- environment commands -------------------------------------------------

enum Command : unsigned {
  GetCanDupe = 3,              // bool*: a frame may be passed on as "the same again"
  SetMessage = 6,              // const Message*
  Shutdown = 7,                // asks the frontend to end the core
  GetSystemDirectory = 9,      // const char**
  SetPixelFormat = 10,         // const PixelFormat*
  SetInputDescriptors = 11,    // const InputDescriptor[], ended by a null description
  SetKeyboardCallback = 12,    // const KeyboardCallback*
  GetVariable = 15,            // Variable*: the value of an option
  SetVariables = 16,           // const Variable[]: the options, "Label; a|b|c"
  GetVariableUpdate = 17,      // bool*: an option changed since it was last read
  SetSupportNoGame = 18,       // const bool*: the core runs without content
  GetLogInterface = 27,        // LogCallback*
  GetSaveDirectory = 31,       // const char**
  GetCoreOptionsVersion = 52,  // unsigned*
  SetCoreOptions = 53,         // const CoreOption[], ended by a null key (version 1)
  // Experimental: which of the frame's picture and sound the frontend uses.
  GetAudioVideoEnable = 47 | 0x10000,  // int*: bit 0 video, bit 1 audio
};

enum PixelFormat : int { PixelXrgb8888 = 1 };

enum LogLevel : int { LogDebug = 0, LogInfo, LogWarn, LogError };

// ---- structures -----------------------------------------------------------

struct Message {
  const char* text;
  unsigned frames;  // how long it shows
};

struct InputDescriptor {
  unsigned port;
  unsigned device;
  unsigned index;
  unsigned id;
  const char* description;
};

struct SystemInfo {
  const char* library_name;
  const char* library_version;
  const char* valid_extensions;  // "txt|rec"
  bool need_fullpath;            // false: the frontend hands over the content's bytes
  bool block_extract;
};

struct GameGeometry {
  unsigned base_width;
  unsigned base_height;
  unsigned max_width;
  unsigned max_height;
  float aspect_ratio;
};

struct SystemTiming {
  double fps;
  double sample_rate;
};

struct SystemAvInfo {
  GameGeometry geometry;
  SystemTiming timing;
};

struct GameInfo {
  const char* path;
  const void* data;
  std::size_t size;
  const char* meta;
};

struct Variable {
  const char* key;
  const char* value;
};

constexpr std::size_t MaxOptionValues = 128;

struct OptionValue {
  const char* value;
  const char* label;
};

struct CoreOption {
  const char* key;
  const char* description;
  const char* info;
  OptionValue values[MaxOptionValues];  // ended by a null value
  const char* default_value;
};

using LogPrintf = void (*)(LogLevel level, const char* format, ...);
struct LogCallback {
  LogPrintf log;
};

using KeyboardEvent = void (*)(bool down, unsigned key, std::uint32_t character,
                               std::uint16_t modifiers);
struct KeyboardCallback {
  KeyboardEvent callback;
};

// ---- the frontend's callbacks ---------------------------------------------

using Environment = bool (*)(unsigned command, void* data);
using VideoRefresh = void (*)(const void* pixels, unsigned width, unsigned height,
                              std::size_t pitch);
using AudioSample = void (*)(std::int16_t left, std::int16_t right);
using AudioSampleBatch = std::size_t (*)(const std::int16_t* frames, std::size_t count);
using InputPoll = void (*)();
using InputState = std::int16_t (*)(unsigned port, unsigned device, unsigned index, unsigned id);

}  // namespace retro

// ---- what a core exports --------------------------------------------------

PAKUMO_RETRO_EXPORT void retro_set_environment(retro::Environment environment);
PAKUMO_RETRO_EXPORT void retro_set_video_refresh(retro::VideoRefresh video);
PAKUMO_RETRO_EXPORT void retro_set_audio_sample(retro::AudioSample sample);
PAKUMO_RETRO_EXPORT void retro_set_audio_sample_batch(retro::AudioSampleBatch batch);
PAKUMO_RETRO_EXPORT void retro_set_input_poll(retro::InputPoll poll);
PAKUMO_RETRO_EXPORT void retro_set_input_state(retro::InputState state);
PAKUMO_RETRO_EXPORT void retro_init();
PAKUMO_RETRO_EXPORT void retro_deinit();
PAKUMO_RETRO_EXPORT unsigned retro_api_version();
PAKUMO_RETRO_EXPORT void retro_get_system_info(retro::SystemInfo* info);
PAKUMO_RETRO_EXPORT void retro_get_system_av_info(retro::SystemAvInfo* info);
PAKUMO_RETRO_EXPORT void retro_set_controller_port_device(unsigned port, unsigned device);
PAKUMO_RETRO_EXPORT void retro_reset();
PAKUMO_RETRO_EXPORT void retro_run();
PAKUMO_RETRO_EXPORT std::size_t retro_serialize_size();
PAKUMO_RETRO_EXPORT bool retro_serialize(void* data, std::size_t size);
PAKUMO_RETRO_EXPORT bool retro_unserialize(const void* data, std::size_t size);
PAKUMO_RETRO_EXPORT void retro_cheat_reset();
PAKUMO_RETRO_EXPORT void retro_cheat_set(unsigned index, bool enabled, const char* code);
PAKUMO_RETRO_EXPORT bool retro_load_game(const retro::GameInfo* game);
PAKUMO_RETRO_EXPORT bool retro_load_game_special(unsigned type, const retro::GameInfo* info,
                                                 std::size_t count);
PAKUMO_RETRO_EXPORT void retro_unload_game();
PAKUMO_RETRO_EXPORT unsigned retro_get_region();
PAKUMO_RETRO_EXPORT void* retro_get_memory_data(unsigned id);
PAKUMO_RETRO_EXPORT std::size_t retro_get_memory_size(unsigned id);
