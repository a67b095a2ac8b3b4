#pragma once
// The company and contact pickers a document's header form and finder open: the customer list
// and a customer's contacts, or the supplier list and a supplier's contacts, on m.CLIENT (or
// m.SUPPLIER) and m.CONTACT as those lists take them.

#include "common/documentheader.h"
#include "common/documentkind.h"

CompanyPickers companyPickers(CompanySide side);
