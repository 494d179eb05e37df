// (being written)
#include "platform/image_list.h"
namespace pakumo {
int ImageList::PatternCount(int index) const {
  // A negative index, or one from count() up, gives 0 before item() is reached.
  return index >= 0 && index < count() ? item(index).PatternCount() : 0;
}
void ImageList::Draw(Surface& surface, int index, int pattern, int x, int y) const {
  // Index and pattern go to the observer as given, without the range test of PatternCount.
  if (surface.observer()) surface.observer()->OnPic(index, pattern, x, y);
}
void ImageList::DrawWave(Surface& surface, int index, int pattern, int x, int y, int w, int h,
                         int amplitude, int wavelength, int phase) const {
  if (surface.observer())
    surface.observer()->OnWave(index, pattern, x, y, w, h, amplitude, wavelength, phase);
}
}  // namespace pakumo
