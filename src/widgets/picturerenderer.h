// Paints the picture box Picture1 from the model's drawing list.
#pragma once

#include "base/picturebox.h"
#include "twips.h"

#include <memory>

class QPainter;

namespace zelvo {

class CircleSprites;

// What a renderer keeps from one rendering to the next: every circle look
// it has painted, as a small image to copy. The picture box's widget owns
// one; clear() forgets them all.
class RenderCache {
public:
    RenderCache();
    ~RenderCache();
    RenderCache(const RenderCache &) = delete;
    RenderCache &operator=(const RenderCache &) = delete;

    void clear();
    int circleLooks() const;   // circle images kept

    CircleSprites &sprites() { return *sprites_; }

private:
    std::unique_ptr<CircleSprites> sprites_;
};

// Paints a picture box's display list with painter, whose coordinates are
// logical pixels (the painter's device takes care of the pixel ratio).
// Lines and outlines are one pixel wide and antialiased; texts are printed
// in the painter's font (on the box's widget, the box's own font). The
// overview's fixed-pitch font and the glyphs of numbers are loaded only
// when the list prints such text.
void renderPicture(QPainter &painter, const PictureBox &box, RenderCache &cache);

// The same with a cache of its own, forgotten afterwards.
void renderPicture(QPainter &painter, const PictureBox &box);

} // namespace zelvo
