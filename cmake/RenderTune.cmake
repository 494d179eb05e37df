# Renders one tune to MP3 (the web page's) or Ogg Vorbis (the libretro core's):
#   cmake -DFLUIDSYNTH=... -DLAME=... -DFONT=... -DMIDI=... -DOUT=....mp3 -P
#   cmake -DFLUIDSYNTH=... -DOGGENC=... -DFONT=... -DMIDI=... -DOUT=....ogg -P
# The synthesiser's settings are the window's (src/frontends/sdl/tune_synth.cpp):
# 22050 Hz, gain 0.5, 64 voices, no chorus or reverb, linear interpolation.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(wav ${OUT}.wav)
set(commands ${OUT}.commands)
file(WRITE ${commands} "interp 1\n")
execute_process(
  COMMAND ${FLUIDSYNTH} -q -n -i -f ${commands} -g 0.5 -r 22050 -o synth.polyphony=64
          -o synth.chorus.active=0 -o synth.reverb.active=0 -T wav -F ${wav} ${FONT} ${MIDI}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${wav})
  message(FATAL_ERROR "fluidsynth could not render ${MIDI}")
endif()
if(OUT MATCHES "\\.ogg$")
  # Quality 1 (about 50 kbit/s at 22050 Hz stereo): clean for these few
  # instruments. The stream's serial number is fixed, so that two builds
  # give the same bytes.
  execute_process(COMMAND ${OGGENC} -Q -q 1 --serial 1 -o ${OUT} ${wav} RESULT_VARIABLE status)
  set(encoder oggenc)
else()
  # 64 kbit/s: clean for these few instruments at 22050 Hz.
  execute_process(COMMAND ${LAME} --quiet --noreplaygain -b 64 ${wav} ${OUT} RESULT_VARIABLE status)
  set(encoder lame)
endif()
file(REMOVE ${wav} ${commands})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${encoder} could not encode ${MIDI}")
endif()
