#pragma once
// The purchase-order header forms on the header form block: ADDORDER (a new order, of its own or,
// given a job number, of that job), EDITORDER (the current TVKORDR row) and COPYORDERTOORDER (a
// new order from another, its items copied with nothing received). What an order adds: the
// supplier's reference, Job No. with the job's customer, Customer, Del. Addr., Transport, Required
// By, and the documentation ticks, which put their default narratives at the top of the comments.
// Each save puts the order's number into m.ORDERNO; Quit leaves it as the caller set it.

#include "common/documentheader.h"
#include "common/opentables.h"

#include <QList>
#include <QString>

class QCheckBox;
class QPlainTextEdit;

namespace purchasing {

enum class OrderFormKind { Add, Edit, Copy };

class OrderForm : public DocumentHeaderForm {
public:
    OrderForm(OrderFormKind kind, const QString& jobNo, QWidget* parent);

    // What leaving the boxes does.
    void jobNoLeft();
    void customerLeft();
    void copyFromLeft();
    // The search buttons beside Job No. and Copy From.
    void pickJob();
    void pickSource();
    // A documentation tick changed by the user: its narrative in or out of the comments.
    void tickChanged(int index, bool ticked);

    QCheckBox* tick(const QString& field) const;
    QCheckBox* noneTick() const { return none_; }
    QLineEdit* jobBox() const { return jobNo_; }
    QLineEdit* customerBox() const { return customer_; }
    QPlainTextEdit* comments() const { return comments_; }

protected:
    bool save() override;

private:
    // The documentation question when no tick is set: false when the user wants to tick some.
    bool documentationChosen();
    bool saveCopy(const QString& source);

    TablesOpenedHere openedHere_;
    OrderFormKind kind_;
    QString job_;  // the job given (job mode)
    DocumentNumberBox* jobNo_;
    QLineEdit* customer_;
    QPlainTextEdit* comments_;
    QList<QCheckBox*> ticks_;
    QCheckBox* none_;
};

class ADDORDER : public OrderForm {
public:
    // `jobNo` empty: an order of its own; otherwise an order of that job.
    explicit ADDORDER(QWidget* parent = nullptr, const QString& jobNo = {})
        : OrderForm(OrderFormKind::Add, jobNo, parent)
    {
    }
};

class EDITORDER : public OrderForm {
public:
    explicit EDITORDER(QWidget* parent = nullptr) : OrderForm(OrderFormKind::Edit, {}, parent) {}
};

class COPYORDERTOORDER : public OrderForm {
public:
    explicit COPYORDERTOORDER(QWidget* parent = nullptr) : OrderForm(OrderFormKind::Copy, {}, parent) {}
};

}  // namespace purchasing
