#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

class QListWidget;
class QPushButton;

namespace testlib {

// The test heads under which the codes booked for one lab number fall; the user
// ticks some, and "&BACK" leaves their codes in headcodes. Reads only.
class FRMTESTHEADLIST : public QDialog {
    Q_OBJECT
public:
    explicit FRMTESTHEADLIST(QWidget* parent = nullptr);

    QString labno;
    QStringList headcodes;

    void load();
    void Command1_Click();

    QListWidget* HEADLIST;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

// The heads (code, trimmed name) of the codes booked under a lab number, each
// once; none for a lab number without booked codes.
QList<QPair<QString, QString>> HeadsOfLabNumber(const QString& labno,
                                                db::Connection* conn = nullptr);

}  // namespace testlib
