#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class FontStyle { Normal, Bold };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

// A UTF-8 string drawn in the rect. Sizes are canvas units per em. Without a
// font set, the default font of the style is used (DejaVu Sans, bold for
// Bold, with the CJK face behind it); a font that is set draws as it is.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The font set, or the default for the style.
    std::shared_ptr<Font> font() const;
    void setFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    HorizontalWrap horizontalOverflow() const { return horizontalOverflow_; }
    void setHorizontalOverflow(HorizontalWrap mode);
    VerticalWrap verticalOverflow() const { return verticalOverflow_; }
    void setVerticalOverflow(VerticalWrap mode);
    // Best fit: the largest size from min to max at which all the text fits
    // the rect, whatever the overflow settings; fontSize is then ignored.
    bool bestFit() const { return bestFit_; }
    void setBestFit(bool enabled);
    int bestFitMinSize() const { return bestFitMin_; }
    void setBestFitMinSize(int size);
    int bestFitMaxSize() const { return bestFitMax_; }
    void setBestFitMaxSize(int size);

    // The size drawn: fontSize, or the best fit for the current rect.
    int usedFontSize() const;
    // Width of the text on one line per hard break; height wrapped to the
    // current width (when wrapping).
    float preferredWidth() const;
    float preferredHeight() const;
    // The text laid out in the current rect.
    TextLayout layout() const;
    // The layout buildMesh draws in a rect of this size (kept until a
    // setting or the size changes).
    const TextLayout& layoutFor(Vec2 rectSize) const { return cachedLayout(rectSize); }

    void buildMesh(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) override;

private:
    Vec2 currentRectSize() const;
    TextSettings settings(int size) const;
    int fitSize(Vec2 rectSize) const;
    const TextLayout& cachedLayout(Vec2 rectSize) const;
    void changed() { ++version_; }

    std::string text_;
    std::u32string codepoints_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 36;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    HorizontalWrap horizontalOverflow_ = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow_ = VerticalWrap::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10, bestFitMax_ = 40;

    // Layout is redone only when a setting or the rect size changes.
    unsigned version_ = 1;
    mutable unsigned cachedVersion_ = 0;
    mutable Vec2 cachedSize_{-1};
    mutable TextLayout cached_;
};

} // namespace engine
