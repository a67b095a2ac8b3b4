#pragma once
// OTHUTILS: the Other Utilities hub. Five pages of buttons, each opening another form or calling a
// shared procedure: the workstation's printers and insert mode, the upkeep of the data set, the
// reference lists without a main-menu button of their own, back-up and restore, updates and the
// Sage accounts link. The advanced page is for superusers whose rights are not view only.
//
//     OTHUTILS(RELOAD_PROJECT).exec();   // the main menu hands in its reload of the data set

#include "common/forms.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace utilities {

// Copies the data set's TVKPJ, TVKPM and TVKHOL (the rows in view) from `dataLocation` into
// `defaultsFolder`, made when missing, replacing the tables of those names there.
void saveDefaults(const QString& dataLocation, const QString& defaultsFolder);

// The forms of subsystems above the utilities that the hub opens; main() plugs them in. A button
// whose hook is empty is shown disabled.
struct UtilityForms {
    std::function<void(QWidget* parent)> CCODES;
    std::function<void(QWidget* parent)> DEFAULTORDERNARRATIVES;
    // The Sage accounts page: its two folder forms, the two readers and the export build.
    std::function<void(QWidget* parent)> SAGELOC;
    std::function<void(QWidget* parent)> ReadSageCustomers;
    std::function<void(QWidget* parent)> ReadSageSuppliers;
    std::function<void(QWidget* parent)> SendSage;
    std::function<void(QWidget* parent)> EXPTLOC;
};
UtilityForms& utilityForms();

class OTHUTILS : public Form {
public:
    // The pages in their tab order.
    enum Page { UserFeatures, Advanced, BackUpRestore, SystemUpdates, SageAccounts };

    explicit OTHUTILS(std::function<void()> reloadProject, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }

    // On opening and whenever a form opened from here closes: the advanced page enabled only for
    // a superuser not of kind "U", and the tab such a user may not use left.
    void activate();

private:
    QWidget* userFeatures();
    QWidget* advanced();
    QWidget* backUpRestore();
    QWidget* systemUpdates();
    QWidget* sageAccounts();
    // A button that opens a form; the hub is activated again when it closes.
    QPushButton* formOpener(QWidget* page, const QString& name, const QString& caption, std::function<void()> open);
    // A button whose form is not built yet.
    QPushButton* notYet(QWidget* page, const QString& name, const QString& caption);
    // A button running a hook of UtilityForms, disabled while the hook is empty; the hub is
    // activated again afterwards when the hook opens a form.
    QPushButton* hooked(QWidget* page, const QString& name, const QString& caption,
                        const std::function<void(QWidget*)>& hook, bool opensForm = true);

    void selectDefaultPrinter();
    void selectPdfPrinter();
    void changeInsertMode(bool insert);
    void saveSettingsAsDefaults();
    void showSageButtons();

    std::function<void()> reloadProject_;
    QTabWidget* pages_;
    QPushButton* readCustomers_ = nullptr;
    QPushButton* readSuppliers_ = nullptr;
    QPushButton* exportInvoices_ = nullptr;
};

}  // namespace utilities
