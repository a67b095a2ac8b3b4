#pragma once
// The program's text-entry mode: insert, or overwrite (each typed character replaces the one after
// the cursor). One mode for the whole program, like a keyboard's; the entry-field filter applies it.

void setInsertMode(bool insert);
bool insertMode();
