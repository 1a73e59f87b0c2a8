#pragma once
// A scroll bar whose steps stand for values of another scale, as the range bars' 0..1000
// stand for pixel values 0..65535: assistive technology reads and sets the value it stands
// for, not the step, while the description keeps the words.

class QScrollBar;
class QString;

namespace crescent {

// The bar now stands for `value`, read out as `valueText`, its ends for `lowest` and
// `highest`. Called again at every change: the value shown need not be the step's own (a
// click on the image sets a range end).
void showScaledValue(QScrollBar& bar, double value, const QString& valueText, double lowest, double highest);

}  // namespace crescent
