#pragma once
// The workstation's list of data sets and the form that picks one. The list is the container
// TVKFiles (TVKFiles.DBC) in the document folder, holding the one table TVKFiles (file
// TVKFILES.DBF), open under the alias DTAFILES while PICKDATA shows it.

#include "common/forms.h"
#include "store/database.h"
#include "store/layout.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;
class Grid;

namespace datasets {

// DESC C60 and PATH C250, ordered by the tag DTAFILES on DESC.
store::Layout dtafilesLayout();

// The row being entered by hand; it cannot be saved or left under this description.
inline const QString NewDatabase = QStringLiteral("<NEW DATABASE>");

// PICKDATA: on Select Database leaves the chosen folder in m.DATALOCATION and its description in
// m.PROJTITLE and m.LASTPROJECT; on Quit leaves m.DATALOCATION empty. When the list cannot be
// opened it says why and ends the program.
class PICKDATA : public Form {
public:
    explicit PICKDATA(QWidget* parent = nullptr);
    ~PICKDATA() override;

    int exec() override;
    void reject() override;  // Quit, also taken by Esc

private:
    bool openList();
    void build();
    void showCurrentRow();
    void setEditMode(bool editing);
    void select();
    void add();
    void save();
    void abandon();
    void remove();
    void finishPath();
    void pickPath();
    void refreshList();

    Grid* grid_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QLineEdit* dataPath_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* systemUpdates_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* abort_ = nullptr;
    QToolButton* getDataPath_ = nullptr;
    std::optional<store::Database> container_;  // open, shared, while the form is
    bool opened_ = false;
};

}  // namespace datasets
