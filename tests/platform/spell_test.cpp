/*
 * Checks spelling support from three sides: the engine that loads word lists and splits text into
 * words, the dialog that steps through unknown words, and the checker that runs both and returns a
 * result. The engine and dialog tests share one loaded engine, while the checker tests build their
 * own checker. Dialog tests click buttons on a dialog that is never executed. Checker tests enter
 * a real modal loop, so their clicks must be queued with onNextModal before check() is called.
 */
#include "platform/spell.h"

#include "next_modal.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using platform::SPELLCHECK;
using platform::SpellEngine;
using platform::WordSpan;

namespace {

// One engine for the whole program: loading the British lists takes a moment.
const SpellEngine& britishEngine()
{
    // Built on the first call and kept until the program ends. A failed load leaves isLoaded()
    // false, so the next caller tries again.
    static SpellEngine engine;
    if (!engine.isLoaded())
        engine.load();
    return engine;
}

// Finds the button by object name, not by caption. A failed ASSERT here returns only from this
// helper, so the calling test carries on with its next line.
void click(QWidget* dialog, const char* button)
{
    auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// Selects the suggestion as the list's current item. The exact match makes the test fail if the
// engine does not offer that very word.
void chooseSuggestion(SPELLCHECK& dialog, const QString& suggestion)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("suggestions"));
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> items = list->findItems(suggestion, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << suggestion.toStdString();
    list->setCurrentItem(items.first());
}

// Answers Ok at once and keeps each message, so code that reports an error neither waits for a
// user nor goes unseen by the test.
class RecordingMessages : public platform::Messages {
public:
    platform::Answer show(const platform::Message& message) override
    {
        shown.push_back(message);
        return platform::Answer::Ok;
    }
    std::vector<platform::Message> shown;
};

}  // namespace

TEST(SpellEngine, KnowsBritishWordsAndSuggestsForMisspeltOnes)
{
    const SpellEngine& engine = britishEngine();
    ASSERT_TRUE(engine.isLoaded()) << engine.error().toStdString();
    struct Case {
        const char* word;
        bool correct;
    };
    // "don't" appears with both the straight and the typographic apostrophe. The second is not
    // ASCII, which is why the words are decoded with fromUtf8.
    for (const Case& c : std::vector<Case>{{"receive", true},
                                           {"colour", true},
                                           {"organisation", true},
                                           {"don't", true},
                                           {"don’t", true},
                                           {"Receive", true},
                                           {"recieve", false},
                                           {"teh", false}})
        EXPECT_EQ(engine.isCorrect(QString::fromUtf8(c.word)), c.correct) << c.word;
    EXPECT_TRUE(engine.suggestions(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
}

TEST(SpellEngine, MissingWordListsAreAnError)
{
    SpellEngine engine;
    EXPECT_FALSE(engine.load(QStringLiteral("/no/such/en_GB.aff"), QStringLiteral("/no/such/en_GB.dic")));
    EXPECT_FALSE(engine.isLoaded());
    EXPECT_TRUE(engine.error().contains(QStringLiteral("/no/such/en_GB.dic")));
}

TEST(SpellEngine, SplitsTextIntoWords)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<const char*> words;
    };
    // An apostrophe belongs to a word only between letters, so 'quote' loses both of its own. A
    // run containing a digit is dropped whole: "A123" does not yield "A", nor "2nd" "nd".
    const std::vector<Case> cases = {
        {"punctuation", "Hello, world.", {"Hello", "world"}},
        {"apostrophe inside", "don't 'quote' O’Neill", {"don't", "quote", "O’Neill"}},
        {"digits are not words", "A123 and 2nd 42", {"and"}},
        {"hyphen separates", "well-known", {"well", "known"}},
        {"accents", "café naïve", {"café", "naïve"}},
        {"nothing", " \n\t;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        QStringList found;
        for (const WordSpan& word : SpellEngine::words(text))
            found << text.mid(word.start, word.length);
        QStringList expected;
        for (const char* word : c.words)
            expected << QString::fromUtf8(word);
        EXPECT_EQ(found, expected);
    }
}

TEST(SpellEngine, ReplacingOneOccurrenceKeepsTheRest)
{
    const QString text = QStringLiteral("We recieve it.\nThey recieve more");
    const QList<WordSpan> words = SpellEngine::words(text);
    // The spans are We, recieve, it, They, recieve, more, so indexes 1 and 4 are the same
    // misspelling at different positions. Both replacements start from the unchanged text, which
    // keeps the spans valid.
    ASSERT_EQ(words.size(), 6);
    EXPECT_EQ(SpellEngine::replaced(text, words[4], QStringLiteral("receive")),
              QStringLiteral("We recieve it.\nThey receive more"));
    EXPECT_EQ(SpellEngine::replaced(text, words[1], QStringLiteral("get")),
              QStringLiteral("We get it.\nThey recieve more"));
}

TEST(SpellCheckDialog, WalksThroughEveryUnknownWord)
{
    const QString text = QStringLiteral("We recieve teh parcel and recieve teh box.");
    SPELLCHECK dialog(britishEngine(), text, QStringLiteral("Checking Spelling in 'Comments'"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Checking Spelling in 'Comments'"));

    // The unknown words come in text order: recieve, teh, recieve, teh. Each click must move the
    // dialog on to the next one before returning, as no event loop runs here.
    ASSERT_EQ(dialog.unknownWord(), QStringLiteral("recieve"));
    chooseSuggestion(dialog, QStringLiteral("receive"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("changeTo"))->text(), QStringLiteral("receive"));
    click(&dialog, "change");

    ASSERT_EQ(dialog.unknownWord(), QStringLiteral("teh"));
    click(&dialog, "ignoreAll");

    ASSERT_EQ(dialog.unknownWord(), QStringLiteral("recieve")) << "the second occurrence is asked again";
    click(&dialog, "ignore");

    EXPECT_FALSE(dialog.hasUnknownWord()) << "the second 'teh' was ignored with the first";
    // Dealing with the last unknown word accepts the dialog without a further click.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("We receive teh parcel and recieve teh box."));
}

TEST(SpellCheckDialog, ChangingTheLastWordToALongerOneKeepsTheWholeText)
{
    SPELLCHECK dialog(britishEngine(), QStringLiteral("Please recieve"), QString());
    ASSERT_EQ(dialog.unknownWord(), QStringLiteral("recieve"));
    // The 7-character word ends the 14-character text and its replacement has 15, so the result
    // grows to 22 characters, past the old end.
    dialog.findChild<QLineEdit*>(QStringLiteral("changeTo"))->setText(QStringLiteral("receive in full"));
    click(&dialog, "change");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("Please receive in full"));
}

TEST(SpellChecker, EndsNormallyWithTheChangedTextOrNotOnCancel)
{
    platform::HunspellSpellChecker checker;
    struct Case {
        const char* name;
        const char* button;  // clicked on the dialog; null when no dialog should appear
        bool endedNormally;
        QString text;
    };
    const QString given = QStringLiteral("I recieve it");
    const std::vector<Case> cases = {
        {"change", "change", true, QStringLiteral("I receive it")},
        {"cancel", "cancel", false, given},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString caption;
        // The action captures locals by reference, so it has to run before this iteration ends. It
        // does so inside check(), whose modal loop fires the timer.
        onNextModal([&](QWidget* modal) {
            caption = modal->windowTitle();
            auto* list = modal->findChild<QListWidget*>(QStringLiteral("suggestions"));
            const QList<QListWidgetItem*> items = list->findItems(QStringLiteral("receive"), Qt::MatchExactly);
            if (!items.isEmpty())
                list->setCurrentItem(items.first());
            // The cancel case has also selected "receive" by now, so getting the given text back
            // shows that cancelling discards a pending choice.
            click(modal, c.button);
        });
        const platform::SpellResult result = checker.check(given, QStringLiteral("Checking Spelling 'DESCRIP'"));
        EXPECT_EQ(caption, QStringLiteral("Checking Spelling 'DESCRIP'"));
        EXPECT_EQ(result.endedNormally, c.endedNormally);
        EXPECT_EQ(result.text, c.text);
    }

    // No action is queued for this call, so a dialog appearing here would wait with nothing to
    // close it.
    const platform::SpellResult clean = checker.check(QStringLiteral("Nothing wrong here"), QString());
    EXPECT_TRUE(clean.endedNormally) << "no dialog is needed";
    EXPECT_EQ(clean.text, QStringLiteral("Nothing wrong here"));
}

TEST(SpellChecker, MissingWordListsAreToldAndTheCheckDoesNotEndNormally)
{
    RecordingMessages messages;
    platform::Services replacement;
    // The messages object is declared before the override that refers to it, and so is destroyed
    // after it.
    replacement.messages = &messages;
    platform::ServicesOverride scripted(replacement);

    platform::HunspellSpellChecker checker(QStringLiteral("/no/such/en_GB.aff"), QStringLiteral("/no/such/en_GB.dic"));
    const platform::SpellResult result = checker.check(QStringLiteral("I recieve it"), QStringLiteral("Caption"));
    EXPECT_FALSE(result.endedNormally);
    EXPECT_EQ(result.text, QStringLiteral("I recieve it"));
    // Must be an ASSERT, since the lines below index the first message. It also requires that the
    // failure is reported exactly once.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, platform::Icon::Exclamation);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("en_GB")));
}
