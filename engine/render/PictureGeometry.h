#pragma once

// PictureGeometry: how every renderer reads the shapes and pictures it is given.
//   drawable   what has anything to show
//   pictures   from a node's destination rectangle to the texels of its source

#include "engine/base/Types.h"

namespace engine::PictureGeometry {

bool isFinite(const AffineTransform& t);
// A transform that flattens the plane (zero scale, a card seen edge-on) has nothing to show.
bool isDrawable(const AffineTransform& t);
bool isDrawable(const Rect& r);

// Maps a destination rectangle (node space, y up) onto the source region of a texture (pixels,
// y down), mirrored and turned back as the renderer interface describes.
AffineTransform nodeToTexture(const Rect& destination, const Rect& source, bool rotated, bool flipX, bool flipY);
// Where the source lies in the texture, and the texels it may read.
Rect regionInTexture(const Rect& source, bool rotated);

} // namespace engine::PictureGeometry
