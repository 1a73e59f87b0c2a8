/*
 * Turns tables of control rows into live Qt widgets on a window. For each row, build() has
 * create() pick the widget class and set what only that kind has, such as caption and colours,
 * then applies name, font, place, scale, pointer, state and accessibility itself. The order inside
 * build() matters: the font is set before the caption is measured, and a picture area gets its
 * size before its scale. The names it gives are the ones requireChild() later looks up, and
 * missingControl() ends the program when such a lookup fails.
 */
#include "ui/layout.h"

#include "ui/caption.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"
#include "ui/shape.h"
#include "ui/surfaceaccessible.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace layout {
namespace {

// Unpacks the 0xRRGGBB form that rgb() packs, so 0x800000 gives red 128. The value none (-1) would
// unpack to white, so rows that may hold none are tested before the call; shape rows need a real
// fill colour.
QColor colour(int value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

// Changes one role in a copy of the widget's own palette, so repeated calls for different roles
// add up. With none the palette is left untouched and the platform's colour stays.
void paint(QWidget* widget, QPalette::ColorRole role, int value)
{
    if (value == none)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour(value));
    widget->setPalette(palette);
}

// The vertical part is top in each case; Left leaves the switch and takes the final return.
Qt::Alignment alignment(Align align)
{
    switch (align) {
    case Align::Centre: return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Right: return Qt::AlignRight | Qt::AlignTop;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Qt turns a horizontal bar's arrow keys around by default (its controls run inverted). As on
// any desktop: Right and Page Down raise the value, Left and Page Up lower it, Home and End go
// to the ends.
class HorizontalBarKeys : public QObject {
public:
    // The bar is the filter's parent, so the filter is deleted with it and the caller need not
    // keep a pointer.
    explicit HorizontalBarKeys(QScrollBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != bar_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad arrows carry KeypadModifier and are accepted. With any other modifier held, the
        // key goes on to the bar's own handling.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        // Returning true consumes the key, so the bar does not also act on it in its own way.
        case Qt::Key_Right: bar_->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
        case Qt::Key_Left: bar_->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
        case Qt::Key_PageDown: bar_->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
        case Qt::Key_PageUp: bar_->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
        case Qt::Key_Home: bar_->triggerAction(QAbstractSlider::SliderToMinimum); return true;
        case Qt::Key_End: bar_->triggerAction(QAbstractSlider::SliderToMaximum); return true;
        default: return false;
        }
    }

private:
    QScrollBar* bar_;
};

QScrollBar* scrollBar(const Control& c, Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    const Settings& s = c.settings;
    // A bar whose Min lies above its Max in value runs inverted: the top end is Min.
    if (s.min > s.max) {
        // QScrollBar needs its range in rising order. A row with Min 255 and Max 0 becomes the
        // range 0..255 drawn inverted, which puts 255 at the top of a vertical bar.
        bar->setRange(s.max, s.min);
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(true);
        // Qt steps an inverted bar's arrows and trough away from where they are drawn; turn
        // each step around so the top arrow and the keys Up / Page Up move towards the top.
        // The step is taken again from the value: the position Qt set is already held inside
        // the range, so mirroring it would cut short a step away from a nearby end.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
            // Qt emits actionTriggered after moving the slider position but before committing it
            // as the value, so value() is still the old one here and the position set now is the
            // one that counts. With value 50 and a small step of 5, a step Add had reached 55 and
            // becomes 45. Other actions, such as dragging or going to an end, need no turning.
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: bar->setSliderPosition(bar->value() - bar->singleStep()); break;
            case QAbstractSlider::SliderSingleStepSub: bar->setSliderPosition(bar->value() + bar->singleStep()); break;
            case QAbstractSlider::SliderPageStepAdd: bar->setSliderPosition(bar->value() - bar->pageStep()); break;
            case QAbstractSlider::SliderPageStepSub: bar->setSliderPosition(bar->value() + bar->pageStep()); break;
            default: break;
            }
        });
    } else {
        bar->setRange(s.min, s.max);
    }
    if (orientation == Qt::Horizontal)
        new HorizontalBarKeys(bar);
    bar->setSingleStep(s.smallChange);
    bar->setPageStep(s.largeChange);
    // The value comes after the range, because setValue() holds it inside the current range: under
    // Qt's default 0..99 a value of 200 would be cut to 99.
    bar->setValue(s.value);
    bar->setFocusPolicy(Qt::StrongFocus);  // a scroll bar is a stop of the tab order
    return bar;
}

// Makes the widget as a child of `parent`, which then owns it. build() uses the result without
// testing it, so a new Kind needs a case here; the null at the end is reached only by a value
// outside the enum.
QWidget* create(const Control& c, QWidget* parent)
{
    switch (c.kind) {
    case Kind::Shape: return new Shape(Shape::Form::Rectangle, colour(c.back), parent);
    case Kind::RoundShape: return new Shape(Shape::Form::RoundedRectangle, colour(c.back), parent);
    case Kind::DriveList: return new DriveList(parent);
    case Kind::DirList: return new DirList(parent);
    case Kind::FileList: return new FileList(parent);
    case Kind::Label: {
        auto* label = new Caption(QString::fromUtf8(c.caption), parent);
        label->setAlignment(alignment(c.settings.align));
        label->setWordWrap(true);
        // The Window colour is painted only while auto-fill is on; with none the parent shows
        // through.
        label->setAutoFillBackground(c.back != none);
        paint(label, QPalette::Window, c.back);
        paint(label, QPalette::WindowText, c.fore);
        return label;
    }
    case Kind::TextBox: {
        auto* box = new QLineEdit(QString::fromUtf8(c.caption), parent);
        box->setTextMargins(0, 0, 0, 0);
        paint(box, QPalette::Base, c.back);
        return box;
    }
    case Kind::Button: {
        auto* button = new QPushButton(QString::fromUtf8(c.caption), parent);
        if (c.back != none) {
            paint(button, QPalette::Button, c.back);
            // Keep the caption readable on a dark face.
            if (colour(c.back).lightness() < 128) {
                QPalette palette = button->palette();
                palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
                palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
                palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
                button->setPalette(palette);
            }
        }
        return button;
    }
    case Kind::CheckBox:
    case Kind::Option: {
        // The cast gives both branches one type, so the settings below serve check boxes and radio
        // buttons alike.
        QAbstractButton* box = c.kind == Kind::CheckBox ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                                        : new QRadioButton(parent);
        box->setText(QString::fromUtf8(c.caption));
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(c.back != none);
        paint(box, QPalette::Window, c.back);
        if (c.settings.index != none)
            box->setProperty("index", c.settings.index);
        return box;
    }
    case Kind::Picture: {
        // These colours are only stored here; they become visible when build() sizes and clears
        // the surface.
        auto* surface = new PictureSurface(parent);
        if (c.back != none)
            surface->setBackColor(colour(c.back));
        if (c.fore != none)
            surface->setForeColor(colour(c.fore));
        return surface;
    }
    case Kind::HScroll: return scrollBar(c, Qt::Horizontal, parent);
    case Kind::VScroll: return scrollBar(c, Qt::Vertical, parent);
    }
    return nullptr;
}

// Shrinks a caption's letters sideways, only as far as needed, so the whole caption reads in
// its laid-out box even where the platform's font runs wider than the designed one.
void fitCaption(QWidget* widget, const QString& caption, int room)
{
    if (caption.isEmpty() || room <= 0)
        return;
    QFont font = widget->font();
    const double wanted = QFontMetricsF(font).horizontalAdvance(caption);
    if (wanted <= room)
        return;
    // Stretch is a percentage, cut down to a whole number so the text does not come out wider than
    // meant. A caption 100 pixels wide with room for 90 gets 90; one needing 50 stops at 70 and
    // may still be too wide.
    font.setStretch(std::max(70, static_cast<int>(100.0 * room / wanted)));
    widget->setFont(font);
}

// Pixels left for a caption beside the control's own parts; 0 tells fitCaption() to leave the font
// alone. A 100-pixel check box whose style uses 13 for the indicator and 6 for the gap leaves 79.
int captionRoom(const QWidget* widget, Kind kind, int width)
{
    if (kind == Kind::CheckBox || kind == Kind::Option) {
        const QStyle::PixelMetric indicator = kind == Kind::CheckBox ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth;
        const QStyle::PixelMetric spacing = kind == Kind::CheckBox ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing;
        return width - widget->style()->pixelMetric(indicator) - widget->style()->pixelMetric(spacing) - 2;
    }
    if (kind == Kind::Button)
        return width - 8;
    return 0;  // labels wrap within their box
}

}  // namespace

QFont fontFor(Font font)
{
    QFont result(QStringLiteral("Liberation Sans"));
    result.setStyleHint(QFont::SansSerif);
    // Only Regular is not bold; Default and Large both are.
    result.setPointSizeF(font == Font::Large ? 12 : 8.25);
    result.setBold(font != Font::Regular);
    return result;
}

// Expects rows whose string pointers are not null, since names and captions are converted and the
// access texts are read without a test.
void build(std::span<const Control> controls, QWidget* parent)
{
    installSurfaceAccessibility();
    for (const Control& c : controls) {
        QWidget* widget = create(c, parent);
        widget->setObjectName(QString::fromUtf8(c.name));
        if (c.settings.index != none)
            widget->setProperty("index", c.settings.index);
        // The font must be in place before fitCaption(), which measures with the widget's font and
        // may replace it by a narrower one.
        widget->setFont(fontFor(c.font == Font::None ? Font::Default : c.font));
        // Each twip value is rounded to the nearest pixel on its own: 97 gives 6 and 98 gives 7.
        const QRect geometry(toPixels(c.left), toPixels(c.top), toPixels(c.width), toPixels(c.height));
        fitCaption(widget, QString::fromUtf8(c.caption), captionRoom(widget, c.kind, geometry.width()));
        if (auto* surface = qobject_cast<PictureSurface*>(widget)) {
            surface->move(geometry.topLeft());
            // The row's size is the outer one, and a pixel on each side is left for the frame: 200
            // x 100 gives a drawing area of 198 x 98. This call also resets the surface to pixel
            // scale, so the row's scale must follow it.
            surface->setInsideSize(geometry.size() - QSize(2, 2));
            switch (c.settings.scale) {
            case Scale::Pixels: surface->setPixelScale(); break;
            case Scale::Twips: surface->setTwipScale(); break;
            case Scale::User:
                surface->setScale(c.settings.scaleLeft, c.settings.scaleTop, c.settings.scaleWidth, c.settings.scaleHeight);
                break;
            }
            surface->cls();
        } else {
            widget->setGeometry(geometry);
        }
        // A cross-hair goes before everything else. Shapes keep the pointer of what lies behind
        // them, and a widget that has set its own, as QLineEdit does with its I-beam, keeps that.
        if (c.settings.crossHair)
            widget->setCursor(Qt::CrossCursor);
        else if (c.kind != Kind::Shape && c.kind != Kind::RoundShape && !widget->testAttribute(Qt::WA_SetCursor))
            widget->setCursor(Qt::ArrowCursor);  // a control's own pointer, not the window's
        widget->setEnabled(c.settings.enabled);
        // Explicit for visible controls too, because Qt does not show a child added to a parent
        // that is already on screen.
        widget->setVisible(c.settings.visible);
        if (*c.access.name)
            widget->setAccessibleName(QString::fromUtf8(c.access.name));
        if (*c.access.description)
            widget->setAccessibleDescription(QString::fromUtf8(c.access.description));
        if (auto* surface = qobject_cast<PictureSurface*>(widget); surface && c.access.role != QAccessible::NoRole)
            surface->setAccessibleRole(c.access.role);
    }
}

}  // namespace layout

namespace layout {

// requireChild() comes here both for a wrong name and for a right name on a widget of another
// class. qFatal() does not return, which the [[noreturn]] declaration relies on.
void missingControl(const QWidget& window, const char* name)
{
    qFatal("%s: the layout has no control %s of the kind the program binds it to",
           qPrintable(window.objectName()), name);
}

// The returned names point into the table's own strings, so the table must outlive them. Rows with
// places 2, none, 0, 1 come back as third, fourth, first.
std::vector<const char*> focusOrderOf(std::span<const Control> controls)
{
    std::vector<const Control*> placed;
    for (const Control& c : controls)
        if (c.tab != none)
            placed.push_back(&c);
    // This sort does not keep equal places in table order, so the result is settled only when no
    // place is taken twice, as focusPlacesRunFromZero() checks.
    std::ranges::sort(placed, {}, &Control::tab);
    std::vector<const char*> names;
    for (const Control* c : placed)
        names.push_back(c->name);
    return names;
}

}  // namespace layout
