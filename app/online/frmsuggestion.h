#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace online {

// The message a SaveSuggestion reply carries between its escaped success or error
// marker, or nothing when neither marker is there whole.
std::optional<QString> SuggestionAnswer(const QString& reply);

// "Suggestion and Modification": a suggestion or a paid modification request sent
// to the maker's suggestion service.
class frmsuggestion : public QWidget {
    Q_OBJECT
public:
    explicit frmsuggestion(QWidget* parent = nullptr);

    void send();

private:
    QLabel* Label2;
    QLabel* Label1;
    QPlainTextEdit* txtSuggection;
    QLabel* Label5;
    QLineEdit* txtemail;
    QRadioButton* rdbModification;
    QRadioButton* rdbSuggestion;
    QLabel* Label3;
    QPushButton* command10;
};

}  // namespace online
