#pragma once
// Spell checking with Hunspell and the British English word lists: the engine on its own, the
// dialog that walks through the unknown words, and the SpellChecker service that joins them.

#include "platform/services.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace platform {

inline const QString britishAffixPath = QStringLiteral("/usr/share/hunspell/en_GB.aff");
inline const QString britishDictionaryPath = QStringLiteral("/usr/share/hunspell/en_GB.dic");

// Where a word lies in its text.
struct WordSpan {
    int start = 0;
    int length = 0;
    bool operator==(const WordSpan&) const = default;
};

class SpellEngine {
public:
    SpellEngine();
    ~SpellEngine();

    // False, with the reason in error(), when the word lists are missing or unusable.
    bool load(const QString& affixPath = britishAffixPath, const QString& dictionaryPath = britishDictionaryPath);
    bool isLoaded() const { return hunspell_ != nullptr; }
    const QString& error() const { return error_; }

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;

    // The words of a text in order: runs of letters, with apostrophes inside them ("don't").
    // Runs holding a digit (codes, "2nd") are not words to check.
    static QList<WordSpan> words(const QString& text);
    // The text with that one occurrence replaced; the rest is kept as it was.
    static QString replaced(const QString& text, WordSpan word, const QString& replacement);

private:
    std::unique_ptr<Hunspell> hunspell_;
    QString error_;
};

// Shows each unknown word of the text in its context with suggestions. It accepts once every word
// has been dealt with (text() is then the changed text) and rejects on Cancel.
class SPELLCHECK : public QDialog {
    Q_OBJECT
public:
    SPELLCHECK(const SpellEngine& engine, const QString& text, const QString& caption, QWidget* parent = nullptr);

    // False when the text holds no unknown word: there is nothing to show.
    bool hasUnknownWord() const { return current_.length > 0; }
    QString unknownWord() const { return text_.mid(current_.start, current_.length); }
    const QString& text() const { return text_; }

public slots:
    void change();  // replaces this occurrence with the "Change to" text
    void ignore();  // leaves this occurrence
    void ignoreAll();  // leaves every occurrence of the word

private:
    void moveToNextWord(int from);
    void showWord();

    const SpellEngine& engine_;
    QString text_;
    WordSpan current_;
    QSet<QString> ignored_;
    QTextEdit* context_ = nullptr;
    QLabel* word_ = nullptr;
    QLineEdit* changeTo_ = nullptr;
    QListWidget* suggestions_ = nullptr;
};

// The SpellChecker service. The word lists are loaded on the first check; when they are missing the
// user is told and the check does not end normally.
class HunspellSpellChecker : public SpellChecker {
public:
    explicit HunspellSpellChecker(const QString& affixPath = britishAffixPath,
                                  const QString& dictionaryPath = britishDictionaryPath);
    ~HunspellSpellChecker() override;
    SpellResult check(const QString& text, const QString& caption) override;

private:
    QString affixPath_;
    QString dictionaryPath_;
    std::unique_ptr<SpellEngine> engine_;
};

}  // namespace platform
