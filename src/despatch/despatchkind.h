#pragma once
// The despatch note as a kind of document: TVKDESP headers with sale ("ASA") and rental ("BRE")
// lines in TVKDDT, each line serving the job line of its JOBNO, its own type and JOBITEMNO and
// moving that line's DELIVERED; and take-remaining, which takes every job line with something
// still to deliver whose product may be sent. No widgets.

#include "common/documentkind.h"
#include "common/takeremaining.h"

namespace despatch {

DocumentKind despatchDocument();
LineLink despatchLink();
TakeRemaining despatchTakeRemaining();

}  // namespace despatch
