// The shared procedures a command-line tool or a rule uses, in a program without a window.

#include "common/params.h"
#include "common/text.h"

#include <gtest/gtest.h>

TEST(WidgetFree, KeysAndTextsNeedNoWindow)
{
    const struct {
        const char* text;
        int width;
        const char* key;
    } cases[] = {{"AB", 4, "AB  "}, {"ABCDEF", 4, "ABCD"}, {"", 2, "  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fieldKey(c.text, c.width), c.key);
    }
    EXPECT_EQ(withoutTrailingBlanks("ABC   "), "ABC");
}
