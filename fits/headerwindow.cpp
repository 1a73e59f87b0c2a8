/*
 * Shows a FITS header as lines of 80 characters and searches it. showHeader replaces the whole
 * text and caption, while findNext keeps no position of its own: the text view's cursor is both
 * the last match and the start of the next search. Enter in the find box and F3 lead to the same
 * slot.
 */
#include "fits/headerwindow.h"

#include "ui/filenames.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace crescent {

namespace {

constexpr std::size_t cardLength = 80;
const QString captionStart = QStringLiteral("Crescent Header");

// A header is printable ASCII; any other byte of a damaged file shows as U+FFFD, one
// character for one byte, so the cards stay in their columns.
QString cardLines(const std::string& cards)
{
    QString text;
    // Leaves room for one line break a card: a header block of 2880 bytes holds 36 cards and
    // reserves 2916 characters.
    text.reserve(static_cast<qsizetype>(cards.size() + cards.size() / cardLength));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // The break goes in before characters 80, 160 and so on, not after each card, so the text
        // neither starts nor ends with an empty line.
        if (i > 0 && i % cardLength == 0)
            text += QLatin1Char('\n');
        // Plain char may be signed, which would make bytes from 0x80 up negative in the comparison
        // below.
        const unsigned char byte = static_cast<unsigned char>(cards[i]);
        text += byte >= 0x20 && byte < 0x7f ? QChar(byte) : QChar(QChar::ReplacementCharacter);
    }
    return text;
}

}  // namespace

// Qt::Window makes this a window of its own even when it has a parent. The child widgets belong to
// it through Qt's parent links and need no deleting.
HeaderWindow::HeaderWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      cards_(new QPlainTextEdit(this)),
      findBox_(new QLineEdit(this)),
      findResult_(new QLabel(this))
{
    setWindowTitle(captionStart);
    cards_->setObjectName(QStringLiteral("headerCards"));
    findBox_->setObjectName(QStringLiteral("findBox"));
    findResult_->setObjectName(QStringLiteral("findResult"));
    cards_->setReadOnly(true);
    // Comes after setReadOnly, which sets these flags itself and would undo the choice of keyboard
    // selection.
    cards_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    cards_->setLineWrapMode(QPlainTextEdit::NoWrap);
    cards_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cards_->setPlaceholderText(QStringLiteral("No FITS header: the image shown is not a FITS frame"));
    cards_->setAccessibleName(QStringLiteral("Header cards"));
    cards_->setAccessibleDescription(QStringLiteral("The FITS header of the frame shown, one card a line"));

    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    findLabel->setBuddy(findBox_);
    findBox_->setAccessibleName(QStringLiteral("Find in header"));
    findBox_->setAccessibleDescription(QStringLiteral("Enter or F3 finds the next card holding the text"));
    findBox_->setClearButtonEnabled(true);
    findResult_->setAccessibleName(QStringLiteral("Find result"));

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(findBox_, 1);
    findRow->addWidget(findResult_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cards_, 1);
    layout->addLayout(findRow);

    connect(findBox_, &QLineEdit::returnPressed, this, &HeaderWindow::findNext);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, &HeaderWindow::findNext);
    // textEdited fires for the user's typing, so a "not found" goes as soon as the text it spoke
    // of changes.
    connect(findBox_, &QLineEdit::textEdited, findResult_, &QLabel::clear);

    // Room for a whole card beside the scroll bar, and a screenful of them.
    const QFontMetrics metrics(cards_->font());
    // 86 letters wide: the card's 80 and 6 to spare.
    resize(metrics.horizontalAdvance(QString(static_cast<qsizetype>(cardLength) + 6, QLatin1Char('M'))),
           metrics.lineSpacing() * 40);
}

void HeaderWindow::showHeader(const QString& fileName, const std::string& cards)
{
    const QString shown = shownName(fileName);
    // Without a slash lastIndexOf gives -1, so the part starts at 0 and is the whole name.
    const QString name = shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1);
    setWindowTitle(name.isEmpty() ? captionStart : captionStart + QStringLiteral(" - ") + name);
    // Setting the text puts the cursor back at the start, so the next search begins with the first
    // card.
    cards_->setPlainText(cardLines(cards));
    findResult_->clear();
}

void HeaderWindow::findNext()
{
    const QString wanted = findBox_->text();
    findResult_->clear();
    if (wanted.isEmpty())
        return;
    // A cursor with a selection is searched from the selection's end, so pressing Enter again
    // moves past the match just shown. The second search, from position 0, goes round to the top;
    // when both fail the cursor stays where it was.
    QTextCursor found = cards_->document()->find(wanted, cards_->textCursor());
    if (found.isNull())
        found = cards_->document()->find(wanted, 0);
    if (found.isNull()) {
        findResult_->setText(QStringLiteral("not found"));
        return;
    }
    cards_->setTextCursor(found);
    cards_->ensureCursorVisible();
}

void HeaderWindow::open()
{
    show();
    // show does nothing for a window already visible behind others, so it is raised and activated
    // as well.
    raise();
    activateWindow();
}

}  // namespace crescent
