// The key commands as one table: each row's keys are Qt's keys, none taken twice where they
// work; each reaches its row from where the focus stands; and the README's key tables and the
// manual's KEYS are the rows, word for word (a failure prints what the file should hold).
#include "windowfixture.h"

#include "app/keycommands.h"
#include "framewindow/framewindowhandlers.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QAction>
#include <QFile>
#include <QSet>
#include <QSignalSpy>

using namespace crescent;

namespace {

QString words(const KeyCommand& command) { return QString::fromUtf8(command.words); }
QString keys(const KeyCommand& command) { return QString::fromStdString(keysText(command)); }

// The README's tables: one per place, under its heading.
QString markdownKeys()
{
    QString text;
    for (KeyPlace place : keyPlaces()) {
        text += QStringLiteral("%1:\n\n| Keys | Does |\n|---|---|\n").arg(QString::fromUtf8(placeHeading(place)));
        for (const KeyCommand& command : keyCommands())
            if (command.place == place)
                text += QStringLiteral("| %1 | %2 |\n").arg(keys(command), words(command));
        text += QLatin1Char('\n');
    }
    return text;
}

// The manual's KEYS: a subsection per place, a tagged paragraph per row.
QString roffKeys()
{
    QString text;
    for (KeyPlace place : keyPlaces()) {
        text += QStringLiteral(".SS \"%1\"\n").arg(QString::fromUtf8(placeHeading(place)));
        for (const KeyCommand& command : keyCommands())
            if (command.place == place)
                text += QStringLiteral(".TP\n.B \"%1\"\n%2.\n")
                            .arg(keys(command).replace(QLatin1Char('-'), QStringLiteral("\\-")), words(command));
    }
    return text;
}

QString sourceFile(const char* name)
{
    QFile file(QStringLiteral(CRESCENT_SOURCE_DIR "/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text from the line `heading` to the next line starting with `next`, without either.
QString section(const QString& text, const QString& heading, const QString& next)
{
    const qsizetype start = text.indexOf(heading + QLatin1Char('\n'));
    if (start < 0)
        return QString();
    const qsizetype body = start + heading.size() + 1;
    const qsizetype end = text.indexOf(QLatin1Char('\n') + next, body);
    return text.mid(body, end < 0 ? -1 : end + 1 - body);
}

// The action of the row with these keys and words, in whichever window it works.
QAction* actionOf(WindowFixture& f, const QString& keys, const QString& words)
{
    QList<QAction*> actions = f.window().findChildren<QAction*>();
    actions += f.window().zoomDialog().findChildren<QAction*>();
    actions += f.window().frameWindow().window().findChildren<QAction*>();
    for (QAction* action : actions)
        if (action->shortcuts() == QKeySequence::listFromString(keys) && action->text() == words)
            return action;
    return nullptr;
}

}  // namespace

class tst_CommandTable : public QObject {
    Q_OBJECT
private slots:
    void keysAreQtKeysTakenOnce();
    void keysReachTheirRow_data();
    void keysReachTheirRow();
    void readmeListsTheRows();
    void manualListsTheRows();
};

void tst_CommandTable::keysAreQtKeysTakenOnce()
{
    // The image's keys work inside the main window, so they share its keys.
    QSet<QString> mainWindow, zoomDialog, frameWindow;
    for (const KeyCommand& command : keyCommands()) {
        if (!command.run) {
            QVERIFY2(QString::fromUtf8(command.keys).endsWith(QStringLiteral("Wheel")), command.keys);
            continue;
        }
        // A key of any window is taken in each of them.
        std::vector<QSet<QString>*> taken{command.place == KeyPlace::Zoom        ? &zoomDialog
                                          : command.place == KeyPlace::FrameView ? &frameWindow
                                                                                 : &mainWindow};
        if (command.place == KeyPlace::Anywhere)
            taken = {&mainWindow, &zoomDialog, &frameWindow};
        const QList<QKeySequence> sequences = QKeySequence::listFromString(QString::fromUtf8(command.keys));
        QVERIFY2(!sequences.isEmpty(), command.keys);
        for (const QKeySequence& sequence : sequences) {
            const QString name = sequence.toString(QKeySequence::PortableText);
            QVERIFY2(sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown, command.keys);
            QVERIFY2(QString::fromUtf8(command.keys).split(QStringLiteral("; ")).contains(name), qPrintable(name));
            for (QSet<QString>* keys : taken) {
                QVERIFY2(!keys->contains(name), qPrintable(name + QStringLiteral(" is taken twice")));
                keys->insert(name);
            }
        }
        QVERIFY2(!words(command).isEmpty(), command.keys);
    }
}

void tst_CommandTable::keysReachTheirRow_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("place");
    for (const KeyCommand& command : keyCommands())
        if (command.run)
            for (const QKeySequence& key : QKeySequence::listFromString(QString::fromUtf8(command.keys)))
                QTest::addRow("%s %s", placeHeading(command.place), qPrintable(key.toString(QKeySequence::PortableText)))
                    << QString::fromUtf8(command.keys) << QString::fromUtf8(command.words) << key
                    << int(command.place);
}

// From where the focus stands when the window starts, on the picture for its keys, on the
// zoom dialog's bar when it opens, and in the frame window once F6 opened it.
void tst_CommandTable::keysReachTheirRow()
{
    QFETCH(QString, keys);
    QFETCH(QString, words);
    QFETCH(QKeySequence, key);
    QFETCH(int, place);
    WindowFixture f;
    f.showAndActivate();
    QAction* action = actionOf(f, keys, words);
    QVERIFY(action);
    QObject::disconnect(action, &QAction::triggered, &f.window(), nullptr);  // only whether it is reached
    QSignalSpy triggered(action, &QAction::triggered);
    if (place == int(KeyPlace::Image))
        f.ui().Picture1->setFocus();
    if (place == int(KeyPlace::Zoom)) {
        f.window().zoomDialog().open(f.window());
        QTRY_COMPARE(QApplication::activeWindow(), &f.window().zoomDialog());
    }
    if (place == int(KeyPlace::FrameView)) {
        f.window().frameWindow().toggle();
        QTRY_COMPARE(QApplication::activeWindow(), &f.window().frameWindow().window());
    }
    QVERIFY(QApplication::focusWidget());
    QTest::keySequence(QApplication::focusWidget(), key);
    QCOMPARE(triggered.count(), 1);
}

void tst_CommandTable::readmeListsTheRows()
{
    const QString keysSection = section(sourceFile("README.md"), QStringLiteral("## Keys"), QStringLiteral("## "));
    const QString expected = markdownKeys();
    if (!keysSection.contains(expected))
        qInfo().noquote() << "README.md's \"## Keys\" should hold:\n" + expected;
    QVERIFY(keysSection.contains(expected));
    // And no table row of its own beside them.
    QCOMPARE(keysSection.count(QStringLiteral("\n| ")), expected.count(QStringLiteral("\n| ")));
}

void tst_CommandTable::manualListsTheRows()
{
    const QString keysSection =
        section(sourceFile("packaging/crescent.1.in"), QStringLiteral(".SH KEYS"), QStringLiteral(".SH "));
    const QString expected = roffKeys();
    if (keysSection != expected)
        qInfo().noquote() << "crescent.1.in's KEYS should be:\n" + expected;
    QVERIFY(keysSection == expected);
}

QTEST_MAIN(tst_CommandTable)
#include "tst_commandtable.moc"
