/*
 * Keeps the one set of service pointers that the whole program shares, lets a guard swap some of
 * them for a time, and wraps the common message boxes. The tell and ask functions look the set up
 * on each call, so a swap takes effect at once.
 */
#include "platform/services.h"

#include "platform/qt_services.h"

namespace platform {

Services& services()
{
    // Built on the first call, by which time the application object exists.
    static Services current = qtServices();
    return current;
}

// The initialiser copies the set before the body changes it, and the destructor writes that whole
// copy back. Nested guards must therefore end in the reverse order of their making.
ServicesOverride::ServicesOverride(const Services& replacement) : previous_(services())
{
    Services& s = services();
    if (replacement.messages)
        s.messages = replacement.messages;
    if (replacement.files)
        s.files = replacement.files;
    if (replacement.printers)
        s.printers = replacement.printers;
    if (replacement.shell)
        s.shell = replacement.shell;
    if (replacement.clock)
        s.clock = replacement.clock;
    if (replacement.user)
        s.user = replacement.user;
    if (replacement.http)
        s.http = replacement.http;
    if (replacement.spell)
        s.spell = replacement.spell;
}

ServicesOverride::~ServicesOverride() { services() = previous_; }

void tell(const QString& title, const QString& text, Icon icon)
{
    services().messages->show({title, text, icon, Buttons::Ok, Answer::Ok});
}

bool askYesNo(const QString& title, const QString& text, Icon icon, Answer defaultAnswer)
{
    return services().messages->show({title, text, icon, Buttons::YesNo, defaultAnswer}) == Answer::Yes;
}

bool askOkCancel(const QString& title, const QString& text, Icon icon)
{
    return services().messages->show({title, text, icon, Buttons::OkCancel, Answer::Ok}) == Answer::Ok;
}

}  // namespace platform
