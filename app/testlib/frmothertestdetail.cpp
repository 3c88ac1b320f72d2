#include "frmothertestdetail.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "TestEditorGrids.h"
#include "TestEditorWidgets.h"
#include "TestLibRecords.h"
#include "TestSave.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/masters/RichTextEditing.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/frmLinkWord.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmtestlibrary.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

enum FormatColumn { FmtName = 0, FmtText = 1, FmtMark = 2, FmtFile = 3 };

}  // namespace

frmothertestdetail::frmothertestdetail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmothertestdetail"));
    setWindowTitle(QStringLiteral("Test Details"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* title = NewTitleLabel(this, "TEST DETAILS");

    tcode = NewTextBox(this, "tcode");
    tname = NewTextBox(this, "tname");
    trate = NewNumberBox(this, "trate", 2, QString());
    tgroup = NewTextBox(this, "tgroup");
    treporttime = NewNumberBox(this, "treporttime", 0, QStringLiteral("0"));
    txtshortname = NewTextBox(this, "txtshortname");
    Command1 = NewButton(this, "Command1", "&OK");
    Command2 = NewButton(this, "Command2", "E&xit");
    ui::setCausesValidation(Command2, false);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    txt = NewTextBox(this, "txt");
    txt->hide();
    chkuseWord = new QCheckBox(QStringLiteral("Use Microsoft Word Editor"), this);
    chkuseWord->setObjectName(QStringLiteral("chkuseWord"));
    cmdedit = NewButton(this, "cmdedit", "Edit Test Items");
    fglabitem = new ui::Grid(this);
    fglabitem->setObjectName(QStringLiteral("fglabitem"));
    fglabitem->hide();

    auto* fields = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {{"Code", tcode},
                                                     {"Name", tname},
                                                     {"Rate", trate},
                                                     {"Group Under", tgroup},
                                                     {"Report Coll. Days", treporttime},
                                                     {"Short name", txtshortname}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption)), r / 2, (r % 2) * 2);
        fields->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(NewLabel(this, "F5: To Add Details"));
    bottom->addWidget(chkuseWord);
    bottom->addStretch(1);
    for (QPushButton* b : {cmdedit, Command1, Command2}) bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addWidget(fg1, 1);
    layout->addLayout(bottom);
    resize(ui::twipsToPixels(9000), ui::twipsToPixels(7400));

    QWidget* order[] = {tcode,    tname,    trate, tgroup,     treporttime, txtshortname,
                        Command1, Command2, fg1,   chkuseWord, cmdedit};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    FitNumberBoxes(this);
    items_ = std::make_unique<ConsumablesList>(fglabitem);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int shift) {
        QWidget* focus = QApplication::focusWidget();
        if (key == ui::vbKey::Escape) {
            key = 0;
            CloseScreen(this);
            return;
        }
        if (focus == txt && key == ui::vbKey::Return) {
            key = 0;
            gridfocus();
            return;
        }
        // A format opens on Enter, F5 or a double click, not on the keys that move
        // through the grid.
        if (focus == fg1 && (key == ui::vbKey::Return || key == kF5)) {
            key = 0;
            openCurrentFormat();
            return;
        }
        if (core::ExpandKeyMacro(this, key, shift)) key = 0;
    });
    keys->setValidator(
        tcode, [this](bool strict) { return !strict || !tcode->isEnabled() || tcode_Validate(); });
    keys->setValidator(tgroup, [this](bool strict) { return !strict || tgroup_Validate(); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, &frmothertestdetail::openCurrentFormat);
    connect(fg1, &ui::Grid::keyAscii, this, [this](int ascii) {
        if (ascii > 32) fg1edit(ascii);
    });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    OnFocusChange(fg1, [this](bool in, Qt::FocusReason) {
        if (in) gridfocus();
    });
    connect(Command1, &QPushButton::clicked, this, &frmothertestdetail::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmothertestdetail::Command2_Click);
    connect(cmdedit, &QPushButton::clicked, this, &frmothertestdetail::cmdedit_Click);
    // Closing the program with the editor open still removes its documents.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmothertestdetail::removeTemporaryFiles);
}

frmothertestdetail::~frmothertestdetail() {
    removeTemporaryFiles();
}

void frmothertestdetail::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!loaded_) Form_Load();
}

void frmothertestdetail::closeEvent(QCloseEvent* e) {
    // The frame closes a closed screen's window once more afterwards.
    if (!closed_ && !closingAtOnce_ &&
        !ui::mayCloseWithoutSaving(entry_,
                                   QStringLiteral("Close the screen without saving the test?"))) {
        e->ignore();
        return;
    }
    closed_ = true;
    removeTemporaryFiles();
    QWidget::closeEvent(e);
}

void frmothertestdetail::closeAtOnce() {
    closingAtOnce_ = true;
    CloseScreen(this);
    closingAtOnce_ = false;
}

void frmothertestdetail::removeTemporaryFiles() {
    for (int row = 1; row < fg1->rows(); ++row) {
        const QString path = fg1->textMatrix(row, FmtFile);
        if (!path.trimmed().isEmpty() && QFileInfo::exists(path)) QFile::remove(path);
    }
}

void frmothertestdetail::Mshflexgridload() {
    LayoutNamedTextGrid(fg1,
                        {QStringLiteral("Views"), QStringLiteral("details"), QStringLiteral("Edit"),
                         QStringLiteral("Word File Name")},
                        {5100, 0, 900, 0});
}

void frmothertestdetail::Form_Load() {
    loaded_ = true;
    try {
        LimitTestCodeBoxes(tcode, tname, tgroup);
        if (!core::ToBool(
                core::GetSetting(base::Value(QStringLiteral("syuseWord")), QStringLiteral("N")))) {
            chkuseWord->setChecked(false);
            chkuseWord->hide();
        }
        Mshflexgridload();
        if (status != QLatin1String("E")) {
            sno_ = NextTestPosition(lcode);
        } else if (!loadTest()) {
            AnnounceMissingTest(code);
            QTimer::singleShot(0, this, [this] { closeAtOnce(); });
            return;
        } else {
            shownAs_ = StoredTestDefinition(code);
        }
        items_->load(tcode->text());
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Loading the test ") + code);
    }
    // A format written in a document of its own changes the document's file.
    entry_.take(this, [this] {
        QStringList files;
        for (int row = 1; row < fg1->rows(); ++row) {
            const QFileInfo f(fg1->textMatrix(row, FmtFile));
            files << (f.exists()
                          ? f.lastModified().toString(Qt::ISODateWithMs) + QString::number(f.size())
                          : QString());
        }
        return files;
    });
}

bool frmothertestdetail::loadTest() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from testlib where code = ?"), {base::Value(code)});
    if (rs.eof()) return false;
    auto text = [&rs](const QString& field) { return core::ToStr(rs.value(field)); };
    sno_ = std::int16_t(core::ToDbl(rs.value(QStringLiteral("SNO"))));
    txtshortname->setText(text(QStringLiteral("shortname")));
    tcode->setText(text(QStringLiteral("code")));
    tcode->setEnabled(false);
    tname->setText(text(QStringLiteral("name")));
    trate->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("RATE")))));
    treporttime->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("rptime")))));
    tgroup->setText(text(QStringLiteral("GRP")));
    for (int n = 1; n <= 10; ++n) {
        fg1->setTextMatrix(n, FmtName, text(QStringLiteral("name%1").arg(n)));
        RefreshEditMark(fg1, n);
        fg1->setTextMatrix(n, FmtText, text(QStringLiteral("int%1").arg(n)));
    }
    if (core::ToDbl(rs.value(QStringLiteral("isWord"))) == 1) {
        chkuseWord->setChecked(true);
        for (int n = 1; n <= 10; ++n) {
            if (fg1->textMatrix(n, FmtName).trimmed().isEmpty()) continue;
            const QString path = printing::NewTempWordFileName();
            if (path.isEmpty()) continue;
            fg1->setTextMatrix(n, FmtFile, printing::WriteTestWordTemplate(path, tcode->text(), n));
        }
    }
    return true;
}

void frmothertestdetail::fg1edit(int keyCode) {
    if (fg1->col() != FmtName || fg1->row() < 1) return;
    core::BeginGridCellEdit(fg1, txt, keyCode);
}

void frmothertestdetail::gridfocus() {
    CommitNameEditor(fg1, txt);
}

void frmothertestdetail::openCurrentFormat() {
    const int row = fg1->row();
    if (row < 1) return;
    const QString name = fg1->textMatrix(row, FmtName);
    if (name.trimmed().isEmpty() || fg1->col() != FmtMark) {
        fg1edit(ui::vbKey::Space);
        return;
    }
    if (chkuseWord->isChecked()) {
        if (fg1->textMatrix(row, FmtFile).trimmed().isEmpty()) {
            const QString path = printing::NewTempWordFileName();
            if (path.isEmpty()) {
                ui::msgBox(printing::NoTempWordNameText(), ui::Exclamation);
                return;
            }
            fg1->setTextMatrix(row, FmtFile, path);
        }
        // A new document takes the extension of its kind: keep the name it got.
        fg1->setTextMatrix(row, FmtFile,
                           printing::OpenWordDocumentEditor(fg1->textMatrix(row, FmtFile),
                                                            QStringLiteral("Format ") + name, {},
                                                            false, {}, {}, this));
        ReturnToScreen(this);
        return;
    }
    fg1->setTextMatrix(row, FmtText,
                       EditRichText(this, fg1->textMatrix(row, FmtText), name.toUpper()));
}

bool frmothertestdetail::tcode_Validate() {
    try {
        if (TestCodeExists(tcode->text())) {
            ui::msgBox(QStringLiteral("This Test Already Exists in Library"));
            return false;
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("Checking the code ") + tcode->text());
    }
    return true;
}

bool frmothertestdetail::tgroup_Validate() {
    return GroupUnderLeft(this, tgroup, dcode);
}

void frmothertestdetail::cmdedit_Click() {
    items_->edit(this, tcode->text());
}

void frmothertestdetail::Command2_Click() {
    closeAtOnce();
}

bool frmothertestdetail::Command1_Click() {
    gridfocus();
    if (!CodeMayBeSaved(tcode, QStringLiteral("This Test Already Exists in Library"), true))
        return false;
    if (!SaveTestEditor(
            this, tcode, tgroup, [this] { save(); }, shownAs_,
            QStringLiteral("This Test Already Exists in Library")))
        return false;
    // The editor is not modal: the library open beside it lists the test as saved.
    frmtestlibrary::RefreshOpenScreens();
    closeAtOnce();
    return true;
}

void frmothertestdetail::save() {
    const QString testCode = tcode->text();
    const QString grp = tgroup->text();
    if (status == QLatin1String("N")) ShiftTestSno(sno_, lcode);

    core::ColumnValues cols;
    auto add = [&cols](const QString& column, const base::Value& v) {
        core::AddColumnValue(cols, column, v);
    };
    add(QStringLiteral("name"), tname->text());
    add(QStringLiteral("lcode"), lcode);
    add(QStringLiteral("DCODE"), dcode);
    add(QStringLiteral("GRP"), grp);
    add(QStringLiteral("TestType"), QStringLiteral("X"));
    add(QStringLiteral("ISPF"), QStringLiteral("N"));
    add(QStringLiteral("RATE"), trate->text());
    add(QStringLiteral("shortname"), txtshortname->text());
    for (int n = 1; n <= 10; ++n) add(QStringLiteral("int%1").arg(n), fg1->textMatrix(n, FmtText));
    for (int n = 1; n <= 10; ++n) add(QStringLiteral("name%1").arg(n), fg1->textMatrix(n, FmtName));
    add(QStringLiteral("ISMAIN"), grp == testCode ? QStringLiteral("Y") : QStringLiteral("N"));
    add(QStringLiteral("rptime"), treporttime->text());
    add(QStringLiteral("isWord"), chkuseWord->isChecked() ? 1 : 0);
    add(QStringLiteral("isUploaded"), 0);
    SaveTestRow(cols, testCode, sno_);

    PointOwnMemberships(testCode, grp);

    if (chkuseWord->isChecked()) {
        for (int n = 1; n <= 10; ++n) {
            const QString path = fg1->textMatrix(n, FmtFile);
            if (path.trimmed().isEmpty() || !QFileInfo::exists(path)) continue;
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                throw base::Error(base::err::PathFileAccess,
                                  QStringLiteral("Cannot read the document file ") + path);
            const QByteArray bytes = in.readAll();
            // An empty file holds no document: the stored one stays.
            if (bytes.isEmpty()) continue;
            StoreWordFormat(testCode, n, bytes);
        }
    }
    RewriteConsumables(testCode, items_->toStore());
}

}  // namespace testlib
