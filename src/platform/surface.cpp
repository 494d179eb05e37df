// (being written) 
#include "platform/surface.h"
namespace pakumo {
Surface::Surface() : pixels_(SurfaceWidth * SurfaceHeight, 0), canvas_(*this) {}
void Surface::Fill(Rgb colour) {
  // The observer is told first, while the pixels still hold the old picture; without an observer
  // only the pixels change.
  if (observer_) observer_->OnFill(colour);
  std::fill(pixels_.begin(), pixels_.end(), colour.packed());
}
void Canvas::FillRect(int, int, int, int) {}
void Canvas::FillSurface() {}
void Canvas::Ellipse(int, int, int, int) {}
void Canvas::FloodFill(int, int, Rgb) {}
void Canvas::TextOut(int, int, std::string_view) {}
}  // namespace pakumo
