/* The Ogg Vorbis decoder of Debian's libstb-dev (stb_vorbis, public
 * domain), compiled into the core so that it needs no library beside it:
 * the tunes built into the core are Ogg Vorbis streams in memory. */
#include <stb_vorbis.h>
