#pragma once
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace online {

// "Create New Online Acoount": the online service's terms, and on Yes the local
// database named in set.txt and patset.txt for the maker's upload program, which
// is then started.
class frmCreateAccount : public QWidget {
    Q_OBJECT
public:
    explicit frmCreateAccount(QWidget* parent = nullptr);

    void accept();

private:
    QPlainTextEdit* txtMessage;
    QCheckBox* ckAgree;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
};

}  // namespace online
