/*
 * Finds the words of a text that Hunspell does not know and lets the user change or ignore them
 * one at a time. The service loads the engine on first use and hands it to a dialog, which
 * searches for its first unknown word while it is being built. Each button then acts on the
 * current word and resumes the search behind it, until no unknown word is left and the dialog
 * accepts. The dialog edits its own copy of the text, which the service takes over only on
 * acceptance.
 */
#include "platform/spell.h"

#include "platform/qt_services.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <hunspell/hunspell.hxx>

namespace platform {

// --- engine --------------------------------------------------------------------------------------

SpellEngine::SpellEngine() = default;
SpellEngine::~SpellEngine() = default;

bool SpellEngine::load(const QString& affixPath, const QString& dictionaryPath)
{
    // The old list goes first, so a failed load leaves the engine unloaded rather than on its
    // former words.
    hunspell_.reset();
    // Hunspell itself starts with an empty list when a file is missing, and then knows no word.
    if (!QFileInfo(affixPath).isReadable() || !QFileInfo(dictionaryPath).isReadable()) {
        error_ =
            QStringLiteral("The spell checker's word lists %1 and %2 cannot be found.").arg(affixPath, dictionaryPath);
        return false;
    }
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                               QFile::encodeName(dictionaryPath).constData());
    // Words are handed to Hunspell as UTF-8 by toStdString, so lists in another encoding would not
    // match accented letters.
    if (hunspell->get_dict_encoding() != "UTF-8") {
        error_ = QStringLiteral("The spell checker's word lists %1 are not in UTF-8.").arg(affixPath);
        return false;
    }
    hunspell_ = std::move(hunspell);
    error_.clear();
    return true;
}

// With no list loaded every word counts as correct, so nothing is reported as unknown.
bool SpellEngine::isCorrect(const QString& word) const { return !hunspell_ || hunspell_->spell(word.toStdString()); }

QStringList SpellEngine::suggestions(const QString& word) const
{
    QStringList list;
    if (hunspell_) {
        for (const std::string& suggestion : hunspell_->suggest(word.toStdString()))
            list << QString::fromStdString(suggestion);
    }
    return list;
}

namespace {

bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }

// Marks count as part of a word, so a letter followed by a separate combining accent does not
// split it.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

}  // namespace

// Scans once from left to right. In "dogs' don't 2nd" the first apostrophe has no word character
// after it, so the word ends there as {0, 4}; the one in "don't" has, giving {6, 5}. "2nd" is read
// to its end as one run and then dropped for its digit, so "nd" is not reported by itself.
QList<WordSpan> SpellEngine::words(const QString& text)
{
    QList<WordSpan> found;
    int i = 0;
    const int size = static_cast<int>(text.size());
    while (i < size) {
        if (!isWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        bool hasDigit = false;
        while (i < size) {
            if (isWordCharacter(text[i])) {
                hasDigit = hasDigit || text[i].isDigit();
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < size && isWordCharacter(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        if (!hasDigit)
            found.append({start, i - start});
    }
    return found;
}

QString SpellEngine::replaced(const QString& text, WordSpan word, const QString& replacement)
{
    QString result = text;
    return result.replace(word.start, word.length, replacement);
}

// --- dialog --------------------------------------------------------------------------------------

SPELLCHECK::SPELLCHECK(const SpellEngine& engine, const QString& text, const QString& caption, QWidget* parent)
    : QDialog(parent), engine_(engine), text_(text)
{
    setWindowTitle(caption);
    setModal(true);

    context_ = new QTextEdit(this);
    context_->setObjectName(QStringLiteral("context"));
    context_->setReadOnly(true);
    context_->setPlainText(text_);
    word_ = new QLabel(this);
    word_->setObjectName(QStringLiteral("unknownWord"));
    changeTo_ = new QLineEdit(this);
    changeTo_->setObjectName(QStringLiteral("changeTo"));
    suggestions_ = new QListWidget(this);
    suggestions_->setObjectName(QStringLiteral("suggestions"));

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto addButton = [&](const QString& label, const char* name, auto slot) {
        auto* button = buttons->addButton(label, QDialogButtonBox::ActionRole);
        button->setObjectName(QString::fromLatin1(name));
        // Auto-default buttons would take over the Enter key when focused; with this off it stays
        // with Change, the default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    addButton(tr("Change"), "change", &SPELLCHECK::change)->setDefault(true);
    addButton(tr("Ignore"), "ignore", &SPELLCHECK::ignore);
    addButton(tr("Ignore All"), "ignoreAll", &SPELLCHECK::ignoreAll);
    addButton(tr("Cancel"), "cancel", &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(context_, 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Not in the dictionary:"), this), 1, 0);
    grid->addWidget(word_, 1, 1);
    grid->addWidget(new QLabel(tr("Change to:"), this), 2, 0);
    grid->addWidget(changeTo_, 2, 1);
    grid->addWidget(new QLabel(tr("Suggestions:"), this), 3, 0, Qt::AlignTop);
    grid->addWidget(suggestions_, 3, 1);
    grid->addWidget(buttons, 0, 2, 4, 1);

    // Must be connected before the search below, because showWord fills the "Change to" box by
    // selecting the first suggestion.
    connect(suggestions_, &QListWidget::currentTextChanged, changeTo_, &QLineEdit::setText);
    connect(suggestions_, &QListWidget::itemDoubleClicked, this, &SPELLCHECK::change);

    moveToNextWord(0);
}

// Splits the text afresh on each call, since a replacement of another length shifts all later
// words. Words that start before from are passed over as already dealt with.
void SPELLCHECK::moveToNextWord(int from)
{
    for (const WordSpan& word : SpellEngine::words(text_)) {
        if (word.start < from)
            continue;
        const QString spelling = text_.mid(word.start, word.length);
        if (!ignored_.contains(spelling) && !engine_.isCorrect(spelling)) {
            current_ = word;
            showWord();
            return;
        }
    }
    // An empty span makes hasUnknownWord() false, which also turns the three slots into no-ops.
    // During construction the dialog is not visible yet, so only the result is set and the caller
    // has to ask hasUnknownWord() before running it.
    current_ = {};
    if (isVisible())
        accept();
    else
        setResult(QDialog::Accepted);
}

void SPELLCHECK::showWord()
{
    const QString word = unknownWord();
    word_->setText(word);
    context_->setPlainText(text_);
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(context_->document());
    // The first call puts both ends of the cursor at the word's start; KeepAnchor then moves only
    // the far end, which selects the word.
    mark.cursor.setPosition(current_.start);
    mark.cursor.setPosition(current_.start + current_.length, QTextCursor::KeepAnchor);
    mark.format.setBackground(Qt::yellow);
    mark.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.format.setUnderlineColor(Qt::red);
    context_->setExtraSelections({mark});
    context_->setTextCursor(mark.cursor);
    context_->ensureCursorVisible();

    suggestions_->clear();
    const QStringList suggestions = engine_.suggestions(word);
    suggestions_->addItems(suggestions);
    // Without suggestions no row gets selected and the box would keep the previous word's text, so
    // the word itself is put there; pressing Change then leaves the text as it was.
    if (suggestions.isEmpty())
        changeTo_->setText(word);
    else
        suggestions_->setCurrentRow(0);
    changeTo_->setFocus();
}

void SPELLCHECK::change()
{
    if (!hasUnknownWord())
        return;
    const QString replacement = changeTo_->text();
    text_ = SpellEngine::replaced(text_, current_, replacement);
    // Goes on behind the replacement, which is not checked itself: a word at 4 replaced by five
    // characters resumes at 9. This also keeps a replacement that is unknown too from being
    // offered again and again.
    moveToNextWord(current_.start + static_cast<int>(replacement.size()));
}

void SPELLCHECK::ignore()
{
    if (hasUnknownWord())
        moveToNextWord(current_.start + current_.length);
}

void SPELLCHECK::ignoreAll()
{
    if (!hasUnknownWord())
        return;
    // Must come before the search, which consults this set. The match is by exact spelling, so
    // ignoring "Foo" still reports "foo".
    ignored_.insert(unknownWord());
    moveToNextWord(current_.start + current_.length);
}

// --- service -------------------------------------------------------------------------------------

HunspellSpellChecker::HunspellSpellChecker(const QString& affixPath, const QString& dictionaryPath)
    : affixPath_(affixPath), dictionaryPath_(dictionaryPath)
{
}

HunspellSpellChecker::~HunspellSpellChecker() = default;

SpellResult HunspellSpellChecker::check(const QString& text, const QString& caption)
{
    // Only an engine that loaded is kept, so after a failure the next check tries the files again.
    if (!engine_) {
        auto engine = std::make_unique<SpellEngine>();
        if (!engine->load(affixPath_, dictionaryPath_)) {
            tell(QStringLiteral("Problem"), engine->error(), Icon::Exclamation);
            return {false, text};
        }
        engine_ = std::move(engine);
    }
    SPELLCHECK dialog(*engine_, text, caption, dialogParent());
    if (!dialog.hasUnknownWord())
        return {true, text};
    // Cancel returns the text as it came in, dropping even the changes already made in the dialog.
    if (dialog.exec() != QDialog::Accepted)
        return {false, text};
    return {true, dialog.text()};
}

}  // namespace platform
