#pragma once
#include <QDialog>
#include <memory>

#include "platform/db/Recordset.h"

class QComboBox;
class QLineEdit;

namespace masters {

// Asks for a field of a list, an operator and a value, so that the multi-select
// list can choose every row that meets the condition. `quit` is true unless the
// user confirmed with Ok.
class frmShortList : public QDialog {
    Q_OBJECT
public:
    explicit frmShortList(QWidget* parent = nullptr);

    std::shared_ptr<db::Recordset> rsdata;
    bool quit = true;

    void load();
    QString fieldName() const;
    QString operatorText() const;
    QString value() const;

    // Whether a cell meets the condition. Two numbers compare as numbers; any
    // other pair compares the start of the cell, as long as the value, with the
    // value, without regard to case. Operators: = > >= < <=; others meet nothing.
    static bool meets(const QString& cell, const QString& op, const QString& value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
    QComboBox* txtfld_;
    QComboBox* txoperator_;
    QLineEdit* txval_;
};

}  // namespace masters
