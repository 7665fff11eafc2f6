// Paints the picture box Picture1 from the model's drawing list.
#include "picturerenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <optional>
#include <cmath>
#include <vector>

namespace zelvo {

namespace {

constexpr int phases = 8;   // places of a circle's centre within a device pixel, per axis

// One circle's look in device pixels: radius, outline width, colours and
// where its centre falls inside a device pixel.

struct SpriteKey {
    int radius64;      // radius in 1/64 device pixel
    int pen64;         // outline width in 1/64 device pixel
    QRgb outline;
    QRgb fill;         // 0 when the circle is not filled
    bool filled;
    int phaseX;        // 0..phases - 1
    int phaseY;        // 0..phases - 1
    friend bool operator==(const SpriteKey &, const SpriteKey &) = default;
};

size_t qHash(const SpriteKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.radius64, k.pen64, k.outline, k.fill, k.filled, k.phaseX, k.phaseY);
}

} // namespace

// A figure can hold tens of thousands of circles of a handful of looks:
// each look is painted once into a small image, antialiased exactly as a
// direct drawing, and then copied to the device pixel by pixel. The centre
// moves by at most a sixteenth of a device pixel.
class CircleSprites {
public:
    void clear() { cache_.clear(); }
    int size() const { return int(cache_.size()); }

    static constexpr double largest = 256;   // larger circles are drawn directly

    // The image for key; its centre lies at margin + phase / phases in each axis.
    const QImage &sprite(const SpriteKey &key, int margin)
    {
        if (const auto found = cache_.constFind(key); found != cache_.cend())
            return *found;
        if (cache_.size() >= 1024)
            cache_.clear();
        QImage image(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(QColor::fromRgb(key.outline), key.pen64 / 64.0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(key.filled ? QBrush(QColor::fromRgb(key.fill)) : QBrush(Qt::NoBrush));
        const double radius = key.radius64 / 64.0;
        painter.drawEllipse(QPointF(margin + double(key.phaseX) / phases, margin + double(key.phaseY) / phases), radius,
                            radius);
        painter.end();
        return *cache_.insert(key, image);
    }

private:
    QHash<SpriteKey, QImage> cache_;
};

namespace {

// The glyphs of the characters numbers are printed with, for one font. A
// figure prints up to 32767 state numbers; as glyph runs they skip the text
// layout that a general print needs, and look the same.
class NumberGlyphs {
public:
    NumberGlyphs(const QFont &font, QPaintDevice *device)
        : raw_(QRawFont::fromFont(device ? QFont(font, device) : font))
    {
        if (!raw_.isValid())
            return;
        for (char16_t c : std::u16string_view(u" +-.0123456789")) {
            const QList<quint32> glyph = raw_.glyphIndexesForString(QString(QChar(c)));
            if (glyph.size() != 1 || (glyph[0] == 0 && c != u' '))
                return;
            index_[c] = glyph[0];
            advance_[c] = raw_.advancesForGlyphIndexes(glyph).value(0);
            known_[c] = true;
        }
        run_.setRawFont(raw_);
        usable_ = true;
    }

    // Draws text with the left end of its baseline at origin in the
    // painter's pen colour; false, drawing nothing, when text holds any
    // other character than blanks, signs, points and digits.
    bool draw(QPainter &painter, QPointF origin, const QString &text)
    {
        if (!usable_ || text.isEmpty())
            return false;
        indexes_.clear();
        positions_.clear();
        QPointF at;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= known_.size() || !known_[u])
                return false;
            if (u == u' ') {      // a blank leaves no ink
                at += advance_[u];
                continue;
            }
            indexes_.push_back(index_[u]);
            positions_.push_back(at);
            at += advance_[u];
        }
        if (!indexes_.empty()) {
            run_.setRawData(indexes_.data(), positions_.data(), int(indexes_.size()));
            painter.drawGlyphRun(origin, run_);
        }
        return true;
    }

private:
    QRawFont raw_;
    std::array<bool, 128> known_{};
    std::array<quint32, 128> index_{};
    std::array<QPointF, 128> advance_{};
    QGlyphRun run_;
    std::vector<quint32> indexes_;
    std::vector<QPointF> positions_;
    bool usable_ = false;
};

class Renderer {
public:
    Renderer(QPainter &painter, CircleSprites &sprites)
        : painter_(painter),
          sprites_(sprites),
          ratio_(painter.device() ? painter.device()->devicePixelRatioF() : 1.0),
          logical_(painter.worldTransform()),
          standard_(painter.font())
    {
        // Lines and outlines are one pixel of the box wide, whatever the
        // painter's scale: a cosmetic pen as wide as the pixel ratio.
        pen_ = QPen(Qt::black, ratio_);
        pen_.setCosmetic(true);
        pen_.setCapStyle(Qt::FlatCap);

        // Circles are copied pixel by pixel when the painter maps the box
        // onto the device by a shift and an even scale.
        toDevice_ = painter.deviceTransform();
        scale_ = toDevice_.m11();
        if (toDevice_.type() <= QTransform::TxScale && scale_ > 0 && toDevice_.m22() == scale_) {
            bool invertible = false;
            const QTransform deviceScale = logical_.inverted(&invertible) * toDevice_;
            if (invertible)
                deviceWorld_ = deviceScale.inverted(&invertible);
            spritesUsable_ = invertible;
        }
        // Images of circles and glyph runs are shortcuts for pixels: a
        // drawing kept as shapes and texts (SVG) gets the shapes and texts.
        raster_ = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
        spritesUsable_ = spritesUsable_ && raster_;
    }

    ~Renderer() { logicalPixels(); }

    void line(const DrawItem &item)
    {
        logicalPixels();
        pen_.setColor(toQColor(item.colour));
        painter_.setPen(pen_);
        painter_.drawLine(pixelsF(item.from), pixelsF(item.to));
    }

    void circle(const DrawItem &item)
    {
        const double radius = item.radius / twipsPerPixel;
        if (spritesUsable_ && radius * scale_ <= CircleSprites::largest && radius >= 0) {
            const QPointF centre = toDevice_.map(pixelsF(item.from));
            double x = std::floor(centre.x());
            double y = std::floor(centre.y());
            int phaseX = int(std::lround((centre.x() - x) * phases));
            int phaseY = int(std::lround((centre.y() - y) * phases));
            if (phaseX == phases) {
                phaseX = 0;
                x += 1;
            }
            if (phaseY == phases) {
                phaseY = 0;
                y += 1;
            }
            const SpriteKey key{int(std::lround(radius * scale_ * 64)),
                                int(std::lround(ratio_ * 64)),
                                toQColor(item.colour).rgb(),
                                item.filled ? toQColor(item.fill).rgb() : 0,
                                item.filled,
                                phaseX,
                                phaseY};
            const int margin = int(std::ceil(radius * scale_ + ratio_ / 2)) + 2;
            const QImage &sprite = sprites_.sprite(key, margin);
            devicePixels();
            painter_.drawImage(QPointF(x - margin, y - margin), sprite);
            return;
        }
        logicalPixels();
        pen_.setColor(toQColor(item.colour));
        painter_.setPen(pen_);
        painter_.setBrush(item.filled ? QBrush(toQColor(item.fill)) : QBrush(Qt::NoBrush));
        painter_.drawEllipse(pixelsF(item.from), radius, radius);
        painter_.setBrush(Qt::NoBrush);
    }

    void point(const DrawItem &item)
    {
        // One whole pixel, not smeared over its neighbours.
        logicalPixels();
        const QPointF at = pixelsF(item.from);
        painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1),
                          toQColor(item.colour));
    }

    void text(const DrawItem &item)
    {
        logicalPixels();
        painter_.setPen(toQColor(item.colour));
        const QPointF topLeft = pixelsF(item.from);
        if (item.fixedPitch) {
            if (!fixed_) {
                fixed_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                fixed_->setPixelSize(qMax(8, pixels(PictureBox::lineHeight) - 2));
                fixedAscent_ = QFontMetricsF(*fixed_, painter_.device()).ascent();
            }
            painter_.setFont(*fixed_);
            painter_.drawText(topLeft + QPointF(0, fixedAscent_), item.text);
            return;
        }
        if (!numbers_) {
            numbers_.emplace(standard_, painter_.device());
            standardAscent_ = QFontMetricsF(standard_, painter_.device()).ascent();
        }
        const QPointF baseline = topLeft + QPointF(0, standardAscent_);
        if (raster_ && numbers_->draw(painter_, baseline, item.text))
            return;
        painter_.setFont(standard_);
        painter_.drawText(baseline, item.text);
    }

private:
    // World transforms in which a point is a logical pixel of the box, or
    // a pixel of the device.
    void logicalPixels()
    {
        if (inDevice_) {
            painter_.setWorldTransform(logical_);
            inDevice_ = false;
        }
    }
    void devicePixels()
    {
        if (!inDevice_) {
            painter_.setWorldTransform(deviceWorld_);
            inDevice_ = true;
        }
    }

    QPainter &painter_;
    CircleSprites &sprites_;
    qreal ratio_;
    QTransform logical_;
    QFont standard_;
    std::optional<QFont> fixed_;            // the overview's font, once it prints
    std::optional<NumberGlyphs> numbers_;   // once the list prints any text
    QPen pen_;
    qreal standardAscent_ = 0;
    qreal fixedAscent_ = 0;
    QTransform toDevice_;
    QTransform deviceWorld_;
    double scale_ = 1;
    bool spritesUsable_ = false;
    bool raster_ = true;        // the painter paints pixels
    bool inDevice_ = false;
};

} // namespace

RenderCache::RenderCache() : sprites_(std::make_unique<CircleSprites>()) {}

RenderCache::~RenderCache() = default;

void RenderCache::clear()
{
    sprites_->clear();
}

int RenderCache::circleLooks() const
{
    return sprites_->size();
}

void renderPicture(QPainter &painter, const PictureBox &box)
{
    RenderCache cache;
    renderPicture(painter, box, cache);
}

void renderPicture(QPainter &painter, const PictureBox &box, RenderCache &cache)
{
    if (box.items().isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    {
        Renderer renderer(painter, cache.sprites());
        for (const DrawItem &item : box.items()) {
            switch (item.kind) {
            case DrawItem::Kind::Line:
                renderer.line(item);
                break;
            case DrawItem::Kind::Circle:
                renderer.circle(item);
                break;
            case DrawItem::Kind::Point:
                renderer.point(item);
                break;
            case DrawItem::Kind::Text:
                renderer.text(item);
                break;
            }
        }
    }
    painter.restore();
}

} // namespace zelvo
