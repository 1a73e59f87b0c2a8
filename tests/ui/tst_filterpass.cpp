// Every filter of the registry run from its check box in the real window, against the plain
// path: each cell by its formula, drawn by plotpix alone; and the repaints a filter command
// costs the shown window.
#include "windowfixture.h"

#include "display/plotpix.h"
#include "filters/kernels.h"
#include "ui/picturesurface.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace crescent;

Q_DECLARE_METATYPE(const Filter*)

namespace {

QString nameOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A ramp over the display range with a bright spot and fractions, so every filter changes
// the picture and some results leave 0..65535.
void fillPattern(ImageGrid& imgdata)
{
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x)
            imgdata.at(x, y) = ((x * 97 + y * 211) % 4000) * 16 + (x % 3) * 0.25;
    imgdata.at(100, 100) = 65535;
    imgdata.at(101, 101) = 0;
}

// The paint passes a top-level window goes through once a button is released, which is
// when its click starts: each update request delivered to the window that paints anything.
// The button's own released look is painted before that.
class RepaintCounter : public QObject {
public:
    RepaintCounter(QWidget& window, QAbstractButton& button) : window_(window)
    {
        connect(&button, &QAbstractButton::released, this, [this] { counting_ = true; });
        qApp->installEventFilter(this);
    }
    ~RepaintCounter() override { qApp->removeEventFilter(this); }

    int passes() const { return static_cast<int>(std::count(painted_.begin(), painted_.end(), true)); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!counting_)
            return false;
        if (event->type() == QEvent::UpdateRequest && (object == &window_ || object == window_.windowHandle())) {
            painted_.push_back(false);
        } else if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && widget->window() == &window_) {
                if (painted_.empty())
                    painted_.push_back(true);
                painted_.back() = true;
            }
        }
        return false;
    }

private:
    QWidget& window_;
    bool counting_ = false;
    std::vector<bool> painted_;  // per update request: whether it painted
};

// Every event the window has pending handled, paints included.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace

class tst_FilterPass : public QObject {
    Q_OBJECT
private slots:
    void everyFilterRunsFromItsBox_data();
    void everyFilterRunsFromItsBox();
    void oneRepaintPerCommand_data();
    void oneRepaintPerCommand();
};

void tst_FilterPass::everyFilterRunsFromItsBox_data()
{
    QTest::addColumn<const Filter*>("filter");
    QTest::addColumn<float>("zoomfac");
    QTest::addColumn<Boosts>("boosts");
    for (const Filter& filter : filterRegistry) {
        const std::string name(filter.control);
        QTest::addRow("%s", name.c_str()) << &filter << 1.0f << Boosts{};
        QTest::addRow("%s, boosted", name.c_str()) << &filter << 1.0f << Boosts{0.6, -0.4, 0.9};
        QTest::addRow("%s, magnified", name.c_str()) << &filter << 1.3f << Boosts{};
        QTest::addRow("%s, wide dots", name.c_str()) << &filter << 3.0f << Boosts{};
    }
}

// The row's box, with its caption, chooses its filter; the preview holds every cell as the
// formula gives it, clamped, drawn as plotpix alone draws it, and the box is locked.
void tst_FilterPass::everyFilterRunsFromItsBox()
{
    QFETCH(const Filter*, filter);
    QFETCH(float, zoomfac);
    QFETCH(Boosts, boosts);
    WindowFixture f;
    auto* box = f.window().findChild<QCheckBox*>(nameOf(filter->control));
    QVERIFY(box);
    QCOMPARE(box->text(), nameOf(filter->caption));
    f.state().zoom.zoomfac = zoomfac;
    f.state().range.darkval = 2000;
    f.state().range.brightval = 60000;
    f.state().range.boosts = boosts;
    fillPattern(f.state().imgdata);
    f.ui().Falserainbow->click();
    f.window().display().displayPass();
    const QImage displayed = f.ui().Picture1->image();

    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(f.window().filters().filtmode(), filter->mode);
    QTest::mouseClick(f.ui().UseFilter, Qt::LeftButton);
    QVERIFY(!box->isEnabled());
    QVERIFY(box->isChecked());
    const QImage preview = f.ui().Picture1->image();
    QVERIFY(preview != displayed);
    const auto output = std::make_unique<FilterGrid>(f.state().filtdata);
    for (int y = firstFilterRow; y <= lastFilterRow; ++y)
        for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
            if (output->at(x, y) != std::clamp(filterCell(*filter, f.state().imgdata, x, y), 0, 65535))
                QFAIL(qPrintable(QStringLiteral("cell %1,%2 is %3").arg(x).arg(y).arg(output->at(x, y))));

    QTest::mouseClick(f.ui().CancelFilt, Qt::LeftButton);
    QCOMPARE(f.ui().Picture1->image(), displayed);
    for (int y = firstFilterRow; y <= lastFilterRow; ++y)
        for (int x = firstFilterColumn; x <= lastFilterColumn; ++x) {
            f.state().filtdata.at(x, y) = filterCell(*filter, f.state().imgdata, x, y);
            f.window().display().plotpix(x, y);
        }
    QCOMPARE(f.ui().Picture1->image(), preview);
    QVERIFY(f.state().filtdata == *output);
}

void tst_FilterPass::oneRepaintPerCommand_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Use Filter") << false;
    QTest::newRow("Cancel Filter") << true;
}

// The shown window repaints once per command, the finished picture and the controls the
// command enables or disables together.
void tst_FilterPass::oneRepaintPerCommand()
{
    QFETCH(bool, cancel);
    WindowFixture f;
    f.showAndActivate();
    fillPattern(f.state().imgdata);
    QTest::mouseClick(f.ui().Display, Qt::LeftButton);
    QTest::mouseClick(f.ui().Sharpen, Qt::LeftButton);
    if (cancel)
        QTest::mouseClick(f.ui().UseFilter, Qt::LeftButton);
    QPushButton* const command = cancel ? f.ui().CancelFilt : f.ui().UseFilter;
    settle();

    RepaintCounter counter(f.window(), *command);
    QTest::mouseClick(command, Qt::LeftButton);
    settle();
    QCOMPARE(counter.passes(), 1);
    QCOMPARE(f.ui().UseFilter->isEnabled(), false);
    QCOMPARE(f.ui().CancelFilt->isEnabled(), !cancel);
}

QTEST_MAIN(tst_FilterPass)
#include "tst_filterpass.moc"
