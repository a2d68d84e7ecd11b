#include "windowtextcontrast.h"

#include "contrastratio.h"
#include "mainwindow.h"
#include "pointerevents.h"
#include "productlayout.h"
#include "qimagebutton.h"

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

namespace Place = ProductLayout::Place;

// The states as the preview names them.
struct Button
{
    const char *objectName;
    const char *stateName;
};

const Button buttons[] = {
    { Place::dvdButton, "dvd" },
    { Place::videoButton, "video" },
    { Place::purchaseButton, "purchase" },
    { Place::homepageButton, "homepage" },
};

const char *const labels[] = { Place::productName, Place::featureName, Place::description,
                               Place::copyright };

enum class Hold { None, Hover, Press };

// The text colour over one background pixel: a colour with alpha is drawn
// blended into it.
QColor drawnOver(const QColor &text, QRgb background)
{
    if (text.alpha() == 255)
        return text;
    const double alpha = text.alphaF();
    const auto mix = [alpha](int ink, int under) {
        return int(std::lround(ink * alpha + under * (1.0 - alpha)));
    };
    return QColor(mix(text.red(), qRed(background)), mix(text.green(), qGreen(background)),
                  mix(text.blue(), qBlue(background)));
}

// The window's pixels in the place of widget.
QImage grabPlace(MainWindow &window, const QWidget *widget)
{
    const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

class StateMeasure
{
public:
    StateMeasure(const Product &product, const QString &state, const char *button, Hold hold)
        : window(product), stateName(state), heldButton(button ? QLatin1String(button) : QString())
    {
        auto *held = button ? window.findChild<QImageButton *>(heldButton) : nullptr;
        if (held && hold != Hold::None) {
            // As windowpreview does: the pointer on it, and held down for a press.
            sendPointerEnter(held);
            if (hold == Hold::Press)
                held->setDown(true);
        }
    }

    // The text of the label or button named place; false when it draws
    // nothing.
    bool measure(const char *place, TextContrast &result)
    {
        auto *widget = window.findChild<QWidget *>(QLatin1String(place));
        auto *label = qobject_cast<QLabel *>(widget);
        auto *button = qobject_cast<QImageButton *>(widget);
        if (!label && !button)
            return false;
        const QString text = label ? label->text() : button->text();
        if (text.trimmed().isEmpty())
            return false;
        // A label's colour as the window in front, active, draws it.
        const QColor colour = label
                ? label->palette().color(QPalette::Active, label->foregroundRole())
                : button->textColor();

        const auto setText = [&](const QString &shown) {
            if (label)
                label->setText(shown);
            else
                button->setText(shown);
        };
        // Where the text inks is where it changes the pixels when drawn in
        // black or in white: one of the two differs from any background,
        // also where the text's own colour does not.
        const auto setColour = [&](const QColor &ink) {
            if (label) {
                QPalette palette = label->palette();
                palette.setColor(label->foregroundRole(), ink);
                label->setPalette(palette);
            } else {
                button->setTextColor(ink, ink, ink, ink);
            }
        };
        setText(QString());
        const QImage bare = grabPlace(window, widget);
        setText(text);
        const QPalette labelPalette = label ? label->palette() : QPalette();
        setColour(Qt::black);
        const QImage black = grabPlace(window, widget);
        setColour(Qt::white);
        const QImage white = grabPlace(window, widget);
        // A label's own colours back for the texts measured after it, which
        // may lie over it; a button's text is measured once per window, after
        // every label, and no text lies over a button's.
        if (label)
            label->setPalette(labelPalette);

        struct Ink
        {
            double ratio;
            QRgb under;
        };
        QList<Ink> inks;
        for (int y = 0; y < bare.height(); ++y) {
            const auto *under = reinterpret_cast<const QRgb *>(bare.constScanLine(y));
            const auto *dark = reinterpret_cast<const QRgb *>(black.constScanLine(y));
            const auto *light = reinterpret_cast<const QRgb *>(white.constScanLine(y));
            for (int x = 0; x < bare.width(); ++x) {
                if (dark[x] == under[x] && light[x] == under[x])
                    continue;
                inks.append({ ContrastRatio::between(drawnOver(colour, under[x]), QColor(under[x])),
                              under[x] });
            }
        }
        if (inks.isEmpty())
            return false;
        // The ratio that inkShare of the pixels reach: at most the rest lie
        // below it.
        const auto share = inks.begin()
                + qsizetype(std::floor(double(inks.size()) * (1.0 - WindowTextContrast::inkShare)));
        std::nth_element(inks.begin(), share, inks.end(),
                         [](const Ink &a, const Ink &b) { return a.ratio < b.ratio; });

        result.place = QLatin1String(place);
        result.state = stateName;
        result.button = heldButton;
        result.text = text;
        result.colour = colour;
        result.background = QColor(share->under);
        result.ratio = share->ratio;
        result.large = ContrastRatio::isLargeText(widget->font());
        result.minimum = ContrastRatio::minimumFor(widget->font());
        return true;
    }

private:
    MainWindow window;
    QString stateName;
    QString heldButton;
};

} // namespace

QList<TextContrast> WindowTextContrast::measure(const Product &product)
{
    QList<TextContrast> results;
    const auto measureIn = [&](StateMeasure &state, const char *place) {
        TextContrast result;
        if (state.measure(place, result))
            results.append(result);
    };

    // Each state from a freshly built window, as the preview draws it.
    {
        StateMeasure start(product, QStringLiteral("start"), nullptr, Hold::None);
        for (const char *label : labels)
            measureIn(start, label);
        for (const Button &button : buttons)
            measureIn(start, button.objectName);
    }
    for (const Hold hold : { Hold::Hover, Hold::Press }) {
        for (const Button &button : buttons) {
            const QString name = QLatin1String(hold == Hold::Hover ? "hover-" : "pressed-")
                    + QLatin1String(button.stateName);
            StateMeasure state(product, name, button.objectName, hold);
            for (const char *label : labels)
                measureIn(state, label);
            measureIn(state, button.objectName);
        }
    }
    return results;
}
