#include "ui/scaledbar.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QScrollBar>

#include <cmath>

namespace crescent {

namespace {

// Kept on the bar itself, so the interface reads what the last change left.
constexpr const char* valueKey = "crescentScaledValue";
constexpr const char* textKey = "crescentScaledText";
constexpr const char* lowestKey = "crescentScaledLowest";
constexpr const char* highestKey = "crescentScaledHighest";

class ScaledBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScaledBarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return bar()->property(textKey).toString();
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return scaled(valueKey); }
    QVariant minimumValue() const override { return scaled(lowestKey); }
    QVariant maximumValue() const override { return scaled(highestKey); }
    QVariant minimumStepSize() const override { return stepsPerValue() == 0 ? 0.0 : bar()->singleStep() / stepsPerValue(); }

    // Through the bar's own value, so its handler runs as for a user's move.
    void setCurrentValue(const QVariant& value) override
    {
        const double steps = (value.toDouble() - scaled(lowestKey)) * stepsPerValue();
        bar()->setValue(static_cast<int>(std::nearbyint(bar()->minimum() + steps)));
    }

private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
    double scaled(const char* key) const { return bar()->property(key).toDouble(); }
    double stepsPerValue() const
    {
        const double span = scaled(highestKey) - scaled(lowestKey);
        return span == 0 ? 0.0 : (bar()->maximum() - bar()->minimum()) / span;
    }
};

}  // namespace

void showScaledValue(QScrollBar& bar, double value, const QString& valueText, double lowest, double highest)
{
    // Given to the bar at its first value: a factory would come too late, the toolkit's own
    // interface for a QScrollBar being asked first.
    if (!bar.property(valueKey).isValid())
        QAccessible::registerAccessibleInterface(new ScaledBarAccessible(&bar));
    bar.setProperty(lowestKey, lowest);
    bar.setProperty(highestKey, highest);
    bar.setProperty(valueKey, value);
    bar.setProperty(textKey, valueText);
    // The bar itself announces its step; this says what a reader should read out.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(&bar, value);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace crescent
