// The layout of every permanent table: one declaration "name,definition" per
// column, in column order. Where a column differs by database type the
// declaration is picked at its own position, so the column order is the same
// everywhere. Names that are reserved words of a database stand in its quotes there
// (brackets on Access and SQL Server, back-quotes on MySQL), never before the comma.
#include "PermanentTables.h"

#include <QSet>

#include "SchemaCatalogue.h"
#include "app/core/NumberedSeries.h"
#include "app/core/SqlDialect.h"

namespace core {

namespace {

// On MariaDB a table's rows have a primary key, as a cluster certifies and applies
// each row change by it (TableKeys.h): the counters (COUNTER, cCOUNTER,
// Corvantis_LabCounter) are keyed by their name there, one row a counter, so that
// two workstations on two nodes never make one counter twice.

// The culture specimens of a test (testlib spec1 to spec20).
constexpr int kSpecimens = 20;
// The longest specimen name in characters, whatever the database: the width of the VARCHAR columns
// and, where the columns are TEXT and would take more, the limit ShortTextLength answers. Twenty
// names of 30 characters at four bytes each would count 2,400 bytes towards a MariaDB row.
constexpr int kSpecimenLength = 30;

// InnoDB refuses to create a table whose longest possible row, counted at four
// bytes a character, passes half its page, and testlib's many short texts do: on
// MariaDB its specimen names are kept in TEXT columns, which may be stored off
// the row (ShortTextLength keeps what the program writes there as short).
QString specimenDeclaration(int n) {
    // The name is used twice: bare before the comma, and again at the head of the definition. For
    // n = 3 the result is "spec3,spec3 TEXT NULL" on MariaDB and "spec3,spec3 VARCHAR(30) NULL"
    // elsewhere.
    const QString name = QStringLiteral("spec%1").arg(n);
    // The parentheses around the choice are needed: + binds tighter than ?:, so without them the
    // joined text would be taken as the condition. arg() fills in the length of the VARCHAR form
    // only.
    return name + QLatin1Char(',') + name +
           (IsMySql() ? QStringLiteral(" TEXT NULL")
                      : QStringLiteral(" VARCHAR(%1) NULL").arg(kSpecimenLength));
}

// This and the declare functions after it build their list in column order and hand it to
// PermanentTables. No definition among them holds a second comma, so a type such as decimal(10,2)
// would be the first to do so, and code that cuts a declaration anywhere but at its first comma
// would then misread it.
QStringList declareTestlibHEAD() {
    QStringList f;
    // CHAR is stored at its full width: a code "H1" in char(10) carries eight blanks behind it on
    // SQL Server and Oracle. A comparison in the program has to take them off, as the patient view
    // does with SqlRTrim for LabM's mrdtype.
    f << QStringLiteral("code,code char(10) not null primary key");
    f << QStringLiteral("name,name char(100) null");
    f << QStringLiteral("hname,hname char(100) null");
    f << QStringLiteral("nol,nol float null");
    f << QStringLiteral("IsCultureType,IsCultureType integer null");
    f << QStringLiteral("formula,formula char(100) null");
    f << QStringLiteral("unitreq,unitreq char(1) null");
    // The two spellings of a name may differ in case, as here and in several later declarations.
    // The databases ignore the case of an unquoted column name, so code that matches a declared
    // name with an existing column must ignore it too.
    f << QStringLiteral("rangereq,Rangereq char(1) null");
    f << QStringLiteral("printreq,printreq char(1) null");
    // A place in an order, kept as a float: a row can be put between places 1 and 2 as 1.5 without
    // renumbering the rest.
    f << QStringLiteral("SNO,SNO FLOAT NULL");
    f << QStringLiteral("headreq,headreq char(1) null");
    f << QStringLiteral("dcode,dcode char(10) null");
    // memo is the Access name for long text. MySQL, SQL Server and Oracle have no type of that
    // name, so a definition that uses it is not yet in a server's own words.
    f << QStringLiteral("prntcomnt,prntcomnt memo null");
    f << QStringLiteral("remarks,remarks memo null");
    // A blank follows the comma here, so the definition part starts with a space. The name before
    // the comma is still clean, but the definition has to be trimmed before its first word is read
    // as the column's name.
    f << QStringLiteral("isUploaded, isUploaded int null");
    f << QStringLiteral("reqMethod,reqmethod char(1) null");
    f << QStringLiteral("isModified,isModified int null");
    return f;
}

// Name is declared not null, so a row needs both values. Oracle takes an empty text for Null, so a
// blank name is refused there as well. LabM.BloodSource is char(10) like Code, so a code of this
// list fits the booking.
QStringList declareLAB_Blood_Source() {
    QStringList f;
    // The key words are written in several mixtures of case across the declarations (Primary Key,
    // primary key, PRIMARY KEY), so a search of a definition for them must ignore case.
    f << QStringLiteral("Code,Code char(10) not null Primary Key");
    f << QStringLiteral("Name,name varchar(255) not null");
    return f;
}

// Laid out like VODUR_Sample_type, but a table of its own: MasterTables lists VODUR_Sample_type
// with the generic master's routine as its writer and does not list this one. A change meant for
// the edited master belongs there.
QStringList declareLAB_Sample_type() {
    QStringList f;
    f << QStringLiteral("Code,Code char(10) not null Primary Key");
    f << QStringLiteral("Name,name varchar(255) not null");
    return f;
}

// The groupmed columns of LAB_Medicen and AntiBiotics are char(10) like Code here. If the code is
// widened, those two have to be widened with it.
QStringList declareLAB_Medicen_Group() {
    QStringList f;
    f << QStringLiteral("Code,Code char(10) not null Primary Key");
    f << QStringLiteral("Name,name varchar(255) not null");
    return f;
}

// GroupMed may be Null, and no reference to LAB_Medicen_Group is declared. The database therefore
// does not stop a group from being deleted while rows here still name it; keeping the two in step
// is left to the code that writes them.
QStringList declareLAB_Medicen() {
    QStringList f;
    f << QStringLiteral("Code,Code char(10) not null Primary Key");
    f << QStringLiteral("Name,name varchar(255) not null");
    f << QStringLiteral("GroupMed,groupmed char(10)  null");
    return f;
}

QStringList declareLABCustomReportSetting() {
    QStringList f;
    f << QStringLiteral("Rowsno,Rowsno integer null ");
    f << QStringLiteral("Colsno,Colsno integer null");
    f << QStringLiteral("valuetoprint,valuetoprint integer null");
    return f;
}

QStringList declareMenuitem() {
    QStringList f;
    f << QStringLiteral("code,code Varchar(10) null");
    f << QStringLiteral("name,name char(40) null");
    return f;
}

QStringList declareLabemail() {
    QStringList f;
    // A key of 100 characters counts 400 bytes at four bytes a character, which stays below
    // InnoDB's smaller index limit of 767 bytes. At 255 characters it would count 1,020 and pass
    // that limit.
    f << QStringLiteral("code,code Varchar(100) not null Primary key");
    f << QStringLiteral("Password,Password varchar(20) null");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    return f;
}

// The row of this table is near what MariaDB accepts, which is why its specimen columns are TEXT
// there. A further short text counts at its full width, 160 bytes for a VARCHAR(40), so creating
// the table has to be tried on MariaDB whenever a column is added; a long text is better declared
// memo.
QStringList declareTestlib() {
    QStringList f;
    // Eight characters is the bound for a test's code. LabTest.tcode, TESTLINT.CODE,
    // LabItemTest.tcode and both codes of Testlibtr are char(8) as well, while CultureTest,
    // PanelRate and TestCut have room for ten. Widening this column alone would let a test be
    // saved whose code its booked rows cannot hold.
    f << QStringLiteral("code,code char(8) not null primary key");
    f << QStringLiteral("name,name char(40) null");
    f << QStringLiteral("RDAY,RDAY CHAR(7) NULL");
    f << QStringLiteral("ISMAIN,ISMAIN CHAR(1) NULL");
    f << QStringLiteral("GRP,GRP CHAR(8) NULL");
    f << QStringLiteral("DCODE,DCODE CHAR(10) NULL");
    f << QStringLiteral("lcode,lcode char(10) null");
    f << QStringLiteral("RATE,RATE FLOAT NULL");
    f << QStringLiteral("DISC,DISC FLOAT NULL");
    f << QStringLiteral("ISPF,ISPF CHAR(1) NULL");
    f << QStringLiteral("ISGRP,ISGRP CHAR(1) NULL");
    f << QStringLiteral("ISPKG,ISPKG CHAR(1) NULL");
    f << QStringLiteral("units,units char(15) null");
    // From here to Ubagemon2FeMale stand fifteen pairs of a lower and an upper bound: one plain
    // pair, then a male and a female pair for each of seven endings. They are texts, so a bound
    // must be turned into a number before it is compared with a result: as text "10" sorts before
    // "9".
    f << QStringLiteral("lbound,lbound VARchar(15) null");
    f << QStringLiteral("Ubound,Ubound VARchar(15) null");
    f << QStringLiteral("lboundmC,lboundmC VARchar(15) null");
    f << QStringLiteral("UboundmC,UboundmC VARchar(15) null");
    f << QStringLiteral("lboundfC,lboundfC VARchar(15) null");
    f << QStringLiteral("UboundfC,UboundfC VARchar(15) null");
    f << QStringLiteral("lboundmA,lboundmA VARchar(15) null");
    f << QStringLiteral("UboundmA,UboundmA VARchar(15) null");
    f << QStringLiteral("lboundfA,lboundfA VARchar(15) null");
    f << QStringLiteral("UboundfA,UboundfA VARchar(15) null");
    f << QStringLiteral("lboundmO,lboundmO VARchar(15) null");
    f << QStringLiteral("UboundmO,UboundmO VARchar(15) null");
    f << QStringLiteral("lboundfO,lboundfO VARchar(15) null");
    f << QStringLiteral("UboundfO,UboundfO VARchar(15) null");
    f << QStringLiteral("lboundmE,lboundmE VARchar(15) null");
    f << QStringLiteral("UboundmE,UboundmE VARchar(15) null");
    f << QStringLiteral("lboundfE,lboundfE VARchar(15) null");
    f << QStringLiteral("UboundfE,UboundfE VARchar(15) null");
    f << QStringLiteral("lboundmF,lboundmF VARchar(15) null");
    f << QStringLiteral("UboundmF,UboundmF VARchar(15) null");
    f << QStringLiteral("lboundfF,lboundfF VARchar(15) null");
    f << QStringLiteral("UboundfF,UboundfF VARchar(15) null");
    f << QStringLiteral("lbagemon1Male,lbagemon1Male VARchar(15) null");
    f << QStringLiteral("Ubagemon1Male,Ubagemon1Male VARchar(15) null");
    f << QStringLiteral("lbagemon1FeMale,lbagemon1FeMale VARchar(15) null");
    f << QStringLiteral("Ubagemon1FeMale,Ubagemon1FeMale VARchar(15) null");
    f << QStringLiteral("lbagemon2Male,lbagemon2Male VARchar(15) null");
    f << QStringLiteral("Ubagemon2Male,Ubagemon2Male VARchar(15) null");
    f << QStringLiteral("lbagemon2FeMale,lbagemon2FeMale VARchar(15) null");
    f << QStringLiteral("Ubagemon2FeMale,Ubagemon2FeMale VARchar(15) null");
    f << QStringLiteral("shortname,shortname VARchar(20) null");
    f << QStringLiteral("FORMULA,FORMULA VARCHAR(255) NULL");
    // The seven age columns from here to AgeF have the endings of the bound pairs above (C, A, O,
    // agemon1, agemon2, E, F). A new age band therefore needs one column here and four bounds,
    // lower and upper for either sex.
    f << QStringLiteral("AgeC,AgeC float null");
    f << QStringLiteral("AgeA,AgeA float null");
    f << QStringLiteral("AgeO,AgeO float null");
    f << QStringLiteral("agemon1,agemon1 Float null");
    f << QStringLiteral("agemon2,agemon2 Float null");
    f << QStringLiteral("AgeE,AgeE Float null");
    f << QStringLiteral("AgeF,AgeF Float null");
    f << QStringLiteral("TestType,TestType VARchar(30) null");
    f << QStringLiteral("LowVal,LowVal VARchar(30) null");
    f << QStringLiteral("HighVal,HighVal VARchar(30) null");
    f << QStringLiteral("defval,defval varchar(200) null");
    // CONDITION is a reserved word of MySQL, so it stands in back-quotes there. The outer
    // parentheses are needed here and in the later choices: << binds tighter than ?:, so without
    // them the list would be handed the answer of IsMySql() instead of a text.
    f << (IsMySql() ? QStringLiteral("condition,`condition` varchar(200) null")
                    : QStringLiteral("condition,condition varchar(200) null"));
    f << QStringLiteral("comments,comments VARchar(40) null");
    f << QStringLiteral("SearchParam,SearchParam VARchar(40) null");
    f << QStringLiteral("option1,option1 VARchar(40) null");
    f << QStringLiteral("option2,option2 VARchar(40) null");
    f << QStringLiteral("option3,option3 VARchar(40) null");
    f << QStringLiteral("option4,option4 VARchar(40) null");
    f << QStringLiteral("option5,option5 VARchar(40) null");
    f << QStringLiteral("remarks,remarks VARchar(40) null");
    f << QStringLiteral("SNO,SNO FLOAT NULL");
    f << QStringLiteral("rptime,rptime float null");
    f << QStringLiteral("rphrs,rphrs float null");
    f << QStringLiteral("name1,name1 VARchar(40) null");
    f << QStringLiteral("name2,name2 VARchar(40) null");
    f << QStringLiteral("name3,name3 VARchar(40) null");
    f << QStringLiteral("name4,name4 VARchar(40) null");
    f << QStringLiteral("name5,name5 VARchar(40) null");
    f << QStringLiteral("name6,name6 VARchar(40) null");
    f << QStringLiteral("name7,name7 VARchar(40) null");
    f << QStringLiteral("name8,name8 VARchar(40) null");
    f << QStringLiteral("name9,name9 VARchar(40) null");
    f << QStringLiteral("name10,name10 VARchar(40) null");
    // INT1, INT2, INT3, INT4 and INT8 are MySQL's own other names for its integer types and
    // reserved there, so these five columns need the back-quotes. A statement of the program that
    // names them on MySQL has to quote them as well.
    f << (IsMySql() ? QStringLiteral("int1,`int1` memo null")
                    : QStringLiteral("int1,int1 memo null"));
    f << (IsMySql() ? QStringLiteral("int2,`int2` memo null")
                    : QStringLiteral("int2,int2 memo null"));
    f << (IsMySql() ? QStringLiteral("int3,`int3` memo null")
                    : QStringLiteral("int3,int3 memo null"));
    f << (IsMySql() ? QStringLiteral("int4,`int4` memo null")
                    : QStringLiteral("int4,int4 memo null"));
    // int5 to int7, int9 and int10 are no type names on MySQL, so they stand unquoted on every
    // database. Only int8 further down needs the quotes again.
    f << QStringLiteral("int5,int5 memo null");
    f << QStringLiteral("int6,int6 memo null");
    f << QStringLiteral("int7,int7 memo null");
    f << (IsMySql() ? QStringLiteral("int8,`int8` memo null")
                    : QStringLiteral("int8,int8 memo null"));
    f << QStringLiteral("int9,int9 memo null");
    f << QStringLiteral("int10,int10 memo null");
    f << QStringLiteral("details,details memo null");
    f << QStringLiteral("precautions,precautions memo null");
    f << QStringLiteral("prcomnt,prcomnt memo null");
    f << QStringLiteral("defineTab,defineTab memo null");
    f << QStringLiteral("NARRATION,NARRATION VARCHAR(250) NULL");
    // Gives spec1 to spec20, in that order and at this place among the columns. ShortTextLength
    // and ShortTextsKeptLong build the same names from kSpecimens, so raising the constant keeps
    // all three alike, while a specimen column written out by hand would be unknown to them.
    for (int i = 1; i <= kSpecimens; ++i) f << specimenDeclaration(i);
    f << QStringLiteral("isWord,isWord integer null");
    f << QStringLiteral("tableColWidth,tableColWidth float null");
    f << QStringLiteral("tableCaptionWidth,tableCaptionWidth float null");
    f << QStringLiteral("tableFont,tableFont varchar(100) null");
    f << QStringLiteral("tableFontsize,tableFontsize integer null");
    // Oracle has no IMAGE type and keeps such binary contents in a BLOB. The choice is made for
    // each of the ten files apart, so a new wordFile column needs its own.
    f << (IsOracle() ? QStringLiteral("wordFile1,wordFile1 blob null")
                     : QStringLiteral("wordFile1,wordFile1 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile2,wordFile2 blob null")
                     : QStringLiteral("wordFile2,wordFile2 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile3,wordFile3 blob null")
                     : QStringLiteral("wordFile3,wordFile3 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile4,wordFile4 blob null")
                     : QStringLiteral("wordFile4,wordFile4 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile5,wordFile5 blob null")
                     : QStringLiteral("wordFile5,wordFile5 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile6,wordFile6 blob null")
                     : QStringLiteral("wordFile6,wordFile6 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile7,wordFile7 blob null")
                     : QStringLiteral("wordFile7,wordFile7 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile8,wordFile8 blob null")
                     : QStringLiteral("wordFile8,wordFile8 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile9,wordFile9 blob null")
                     : QStringLiteral("wordFile9,wordFile9 image null"));
    f << (IsOracle() ? QStringLiteral("wordFile10,wordFile10 blob null")
                     : QStringLiteral("wordFile10,wordFile10 image null"));
    f << QStringLiteral("isUploaded, isUploaded int null");
    f << QStringLiteral("isModified, isModified int null");
    // As wide as LabTest.Method, so the method of a test can be copied to its booked row without
    // being cut. The two widths have to be changed together.
    f << QStringLiteral("method,method Varchar(255) null");
    f << QStringLiteral("isPreSample,isPreSample integer null");
    f << QStringLiteral("smplqty,smplqty integer null");
    f << QStringLiteral("isNABL,isNABL integer null");
    f << QStringLiteral("PRESAMPLE,PRESAMPLE CHAR(10) null");
    return f;
}

// CODE is not a key: a test can have several rows here, told apart by OPTIONID. Replacing the
// options of a test therefore means dealing with every row of its code, not with one.
QStringList declareTESTLINT() {
    QStringList f;
    f << QStringLiteral("CODE,CODE CHAR(8) NULL");
    f << QStringLiteral("OPTIONID,OPTIONID VARCHAR(255) NULL");
    f << QStringLiteral("OPTIONDS,OPTIONDS MEMO NULL");
    return f;
}

// Each row pairs a test with one abcode, which is as wide as AntiBiotics.code. Neither column is a
// key and the pair may repeat as far as the table goes, so a writer that must not list a pair
// twice has to look first.
QStringList declareCultureTest() {
    QStringList f;
    f << QStringLiteral("tcode,tcode CHAR(10) NULL");
    f << QStringLiteral("abcode,abcode CHAR(10) NULL");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    return f;
}

// A list of one column, laid out like Colonyct. The name is the whole row, so a row can be changed
// or deleted only by its present text, and two rows with the same name cannot be told apart.
QStringList declareOrgIso() {
    QStringList f;
    f << QStringLiteral("name,name VARCHAR(50) NULL");
    return f;
}

QStringList declareColonyct() {
    QStringList f;
    f << QStringLiteral("name,name VARCHAR(50) NULL");
    return f;
}

// A value stands in a row beside the name of its field, so one booking and test take several rows
// here. No key is declared over them: replacing a stored culture means removing its former rows
// first, or old and new values stand together.
QStringList declareLabTestCult() {
    QStringList f;
    f << QStringLiteral("labno,labno CHAR(10) NULL");
    f << QStringLiteral("tcode,tcode CHAR(10) NULL");
    f << QStringLiteral("cultfld,cultfld CHAR(10) NULL");
    f << QStringLiteral("cultval,cultval memo null");
    f << QStringLiteral("medcode,medcode CHAR(10) NULL");
    f << QStringLiteral("cultsno,cultsno integer NULL");
    f << QStringLiteral("spec,spec integer NULL");
    f << QStringLiteral("cr,cr memo null");
    f << QStringLiteral("gs,gs varchar(100) null");
    f << QStringLiteral("isuploaded,isuploaded int null");
    f << QStringLiteral("ismodified,ismodified int null");
    return f;
}

QStringList declareCorvantis_LabCounter() {
    QStringList f;
    // A primary key column cannot be Null, so the MySQL form differs in both points, not null and
    // key. On the other databases the declaration leaves the column open to Null and to repeated
    // names.
    f << (IsMySql() ? QStringLiteral("Dcode,Dcode varchar(10) not null primary key")
                    : QStringLiteral("Dcode,Dcode varchar(10) null"));
    // The counter is a text of ten characters. Taking the next number means reading it as a number
    // and writing the sum back; a MAX or ORDER BY on the column itself would put "10" before "9".
    f << QStringLiteral("cval,cval char(10) null");
    return f;
}

// code may be Null and is no key, unlike the codes of LAB_Medicen. The table itself does not
// refuse a second row with a code already in use; its writer, the generic master's routine, has to
// look for one.
QStringList declareAntiBiotics() {
    QStringList f;
    f << QStringLiteral("code,code CHAR(10) NULL");
    f << QStringLiteral("name,name varCHAR(100) NULL");
    f << QStringLiteral("groupmed,groupmed char(10) NULL");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    return f;
}

// Joins a test to another by two codes of testlib's width, mCode and Scode. Both are codes of the
// same kind, so a changed test code has to be replaced in either column, and a deleted test looked
// for in both.
QStringList declareTestlibtr() {
    QStringList f;
    f << QStringLiteral("mCode,mCode char(8) null");
    f << QStringLiteral("Scode,Scode char(8) null");
    f << QStringLiteral("sno,sno float null");
    f << QStringLiteral("isuploaded,isuploaded int null");
    f << QStringLiteral("ismodified,ismodified int null");
    return f;
}

// code is char(10), and so are testlib.DCODE, testlibHEAD.dcode, LabM.dcode and LabTest.dcode. No
// reference ties them together in the database, so a code changed here leaves the others behind
// unless the writer changes them too.
QStringList declareDept() {
    QStringList f;
    f << QStringLiteral("code,code char(10) not null primary key");
    f << QStringLiteral("name,name varchar(100) null");
    f << QStringLiteral("signatory,signatory MEMO null");
    f << QStringLiteral("eor,eor MEMO null");
    f << QStringLiteral("SNO,SNO FLOAT NULL");
    f << QStringLiteral("dsno,dsno char(1) null");
    f << QStringLiteral("Dno,Dno char(10) null");
    f << QStringLiteral("QVDept,QVDept char(10) null");
    f << QStringLiteral("IsLabType,IsLabType char(1)  null");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    // From here to haspagew every column may be Null, and it is Null in a department saved without
    // these settings. A reader needs a value to fall back on: a Null page height or margin read as
    // 0 would give a page with no size.
    f << QStringLiteral("hasspecifysetting,hasspecifysetting integer null");
    f << QStringLiteral("hasheaderh,hasheaderh float null");
    f << QStringLiteral("hasfooterh,hasfooterh float null");
    f << QStringLiteral("hasheader,hasheader memo null");
    f << QStringLiteral("hasfooter,hasfooter memo null");
    f << QStringLiteral("hasleft,hasleft float null");
    f << QStringLiteral("hasright,hasright float null");
    f << QStringLiteral("hasbottom,hasbottom float null");
    f << QStringLiteral("hastop,hastop float null");
    f << QStringLiteral("haspageh,haspageh float null");
    f << QStringLiteral("haspagew,haspagew float null");
    f << QStringLiteral("webheaderh,webheaderH float null");
    f << QStringLiteral("webfooterH,webfooterH float null");
    f << QStringLiteral("webhead,webhead memo null");
    f << QStringLiteral("webfoot,webfoot memo null");
    f << QStringLiteral("webeor,webeor memo null");
    f << QStringLiteral("websignatory,websignatory memo null");
    f << QStringLiteral("isreqapproval,isreqapproval integer null");
    f << QStringLiteral("isSepWidth,isSepWidth integer null");
    f << QStringLiteral("NameWid,NameWid float null");
    f << QStringLiteral("ResultWid,ResultWid float null");
    f << QStringLiteral("UnitWid,UnitWid float null");
    f << QStringLiteral("NorRange,NorRange float null");
    f << QStringLiteral("notinuse,notinuse varchar(2) null");
    f << QStringLiteral("Dtyp,Dtyp varchar(2) null");
    f << QStringLiteral("hasdigtsign,hasdigtsign integer null");
    f << QStringLiteral("taxperc,taxperc float null");
    return f;
}

// The picture is kept in the row itself, with its size in a column beside it. A writer that
// replaces the picture has to write both, or a reader that trusts Imagesize gets the size of the
// former one.
QStringList declareQV_DigtSign() {
    QStringList f;
    f << QStringLiteral("Code,Code char(20) not null primary key");
    f << QStringLiteral("DeptCode,DeptCode varchar(50) null");
    f << QStringLiteral("lft,lft float null");
    f << QStringLiteral("ht,ht float null");
    f << QStringLiteral("wid,wid float null");
    f << QStringLiteral("tp,tp float null");
    f << QStringLiteral("Digitalimage,Digitalimage IMAGE null");
    f << QStringLiteral("Imagesize,imagesize float null");
    f << QStringLiteral("locawithsignatory,locawithsignatory integer null");
    f << QStringLiteral("FLName,FLName varchar(200) null");
    f << QStringLiteral("IsStrechable,IsStrechable integer null");
    return f;
}

// The key is a single character, so the list can hold one row for each character and no more. A
// longer code needs a wider column here first.
QStringList declareDTypMaster() {
    QStringList f;
    f << QStringLiteral("code,code char(1) not null primary key ");
    f << QStringLiteral("name,name varchar(100) null");
    return f;
}

// VIEWLABPATIENTS joins this table to LabM and names sex, addr1 to addr3, phone1 and mobile
// without saying whose they are. Giving LabM a column with one of these names would make the
// view's statement ambiguous, and the database would refuse to create it.
QStringList declarePATIENT() {
    QStringList f;
    // LabM.pcode holds this code, and the patient view joins on the pair. Both are char(10), so
    // they are padded alike and compare equal; a change of type or width has to be made to both.
    f << QStringLiteral("code,code char(10) NOT null  primary key");
    f << QStringLiteral("Name,Name varchar(100) null  ");
    // An age takes three whole numbers: years here, then Mons and Days. LabM has PatAge, PatMons
    // and Patdays for the age at a booking, so this row can move on without changing what an older
    // booking recorded.
    f << QStringLiteral("age,age int  null");
    f << QStringLiteral("Mons,Mons int null");
    f << QStringLiteral("Days,Days int null");
    f << QStringLiteral("Sex,Sex char(1)  null  ");
    f << QStringLiteral("Addr1,Addr1 varchar(35)  null  ");
    f << QStringLiteral("addr2,addr2 varchar(35) null  ");
    f << QStringLiteral("addr3,addr3 varchar(35) null  ");
    f << QStringLiteral("nation,nation varchar(50) null");
    f << QStringLiteral("phone1,phone1 varchar(20)  null   ");
    f << QStringLiteral("mobile,mobile varchar(20) null  ");
    f << QStringLiteral("pre,pre char(10)  null  ");
    f << QStringLiteral("gname,gname varchar(50)  null  ");
    f << QStringLiteral("Panel,Panel char(8)  null  ");
    f << QStringLiteral("NameRegion,nameregion varchar(150) null");
    f << QStringLiteral("LoginID,LoginID varchar(50) null");
    f << QStringLiteral("Password,Password varchar(8) null");
    f << QStringLiteral("isuploaded,isuploaded int null");
    f << QStringLiteral("ismodified,ismodified int null");
    // Oracle has no DATETIME type; its DATE holds the time of day as well, so nothing is lost by
    // the other name.
    f << (IsOracle() ? QStringLiteral("dob,dob date null")
                     : QStringLiteral("dob,dob datetime null"));
    return f;
}

QStringList declareWebReportSettings() {
    QStringList f;
    f << QStringLiteral("HDR,HDR memo null");
    f << QStringLiteral("FTR,FTR memo null");
    // A blank after the comma again, as in testlibHEAD: the definition has to be trimmed before
    // use.
    f << QStringLiteral("isUploaded, isUploaded int null");
    f << QStringLiteral("islogo,islogo integer null");
    f << QStringLiteral("logoht,logoht float null");
    f << QStringLiteral("logowid,logowid float null");
    f << QStringLiteral("logotp,logotp float null");
    f << QStringLiteral("logolft,logolft float null");
    f << QStringLiteral("Loginbased,LoginBased integer Null");
    f << QStringLiteral("webref,webref memo Null");
    f << QStringLiteral("hideipdr,hideipdr integer Null");
    f << QStringLiteral("shwrptld,shwrptld integer Null");
    f << QStringLiteral("txtrptld,txtrptld integer Null");
    f << QStringLiteral("hidereportpack,hidereportpack integer Null");
    return f;
}

// As wide as PATIENT.nation, so an entry chosen from this list fits the patient's row. The text
// itself is what a patient would hold, not a number standing for it, so renaming an entry here
// does not reach patients already saved.
QStringList declareNationMast() {
    QStringList f;
    f << QStringLiteral("code,code varchar(50)  null  ");
    return f;
}

QStringList declareCONSMAST() {
    QStringList f;
    // LabM.REFCON, refcon1 and refcon2 are char(8) as well, while Conscut.Cons and PROTR.CONS have
    // room for ten. The narrowest of these sets the limit for a code, so widening this column
    // means widening the booking's three with it.
    f << QStringLiteral("code,code char(8)  not null  primary key");
    f << QStringLiteral("Name,Name varchar(50) null");
    f << QStringLiteral("Addr1,Addr1 varchar(50) null");
    f << QStringLiteral("addr2,addr2 varchar(50) null");
    f << QStringLiteral("addr3,addr3 varchar(50) null");
    f << QStringLiteral("phone1,phone1 varchar(16) null ");
    f << QStringLiteral("phone2,phone2 varchar(16) null");
    f << QStringLiteral("cell,cell varchar(16) null");
    f << QStringLiteral("LoginID,LoginID varchar(50) null");
    f << QStringLiteral("Passwd,Passwd varchar(255) null");
    f << QStringLiteral("Mpno,Mpno varchar(20) null");
    f << QStringLiteral("Prno,Prno varchar(20) null");
    // No blank stands between the closing bracket and null. SQL accepts that, but code that splits
    // a definition at its blanks would read "varchar(100)null" as one word; LabBill.acode is
    // written the same way.
    f << QStringLiteral("addText,addText varchar(100)null");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    f << QStringLiteral("isModified,isModified integer null");
    f << QStringLiteral("email,email varchar(100) null");
    return f;
}

// The booking: one row for each labno, with its tests in LabTest. The patient view and the list
// indexes name columns of this table, so renaming one has to be followed there, or their
// statements fail. A new column belongs at the end, since a database adds a column to an existing
// table after its last unless told otherwise.
QStringList declareLabM() {
    QStringList f;
    f << QStringLiteral("labno,labno char(10) not null primary key");
    f << QStringLiteral("pcode,pcode char(10) nulL");
    // On SQL Server the date can carry a time of day, while MySQL's DATE holds the day alone. A
    // period should therefore end before the following day rather than on its last day: a booking
    // of 14:30 on the last day is later than that day's midnight.
    f << (IsSqlServer() ? QStringLiteral("tdate,tdate dateTime null")
                        : QStringLiteral("tdate,tdate date null"));
    f << QStringLiteral("REFCON,REFCON CHAR(8) NULL");
    f << QStringLiteral("SAMCOn,SAMCON CHAR(10) NULL");
    f << QStringLiteral("concauth,concauth char(10) null");
    f << QStringLiteral("RAMT,RAMT FLOAT NULL");
    f << QStringLiteral("amt,amt float null");
    f << QStringLiteral("CONCA,CONcA FLOAT NULL");
    f << QStringLiteral("conCp,concp float null");
    f << QStringLiteral("Paid,Paid float null");
    f << QStringLiteral("bal,bal float null");
    f << QStringLiteral("RCTno,RCTno char(10) null");
    f << QStringLiteral("PATNO,PATNO CHAR(10) NULL");
    // The patient view trims this padded text and puts it in capitals before comparing: "i" or "I"
    // gives the label type IPD, "o" or "O" gives OPD, and anything else an empty one.
    f << QStringLiteral("mrdtype,mrdtypE char(10) null");
    f << QStringLiteral("mrdNO,mrdNO CHAR(10) NULL");
    f << QStringLiteral("dcode,dcode char(10) null");
    f << QStringLiteral("panel,panel char(8) null");
    // The patient view shows this as paymentType. PrintLabel.paymentType has room for 20
    // characters, so these ten always fit the label.
    f << QStringLiteral("CASHVAL,CASHVAL VARCHAR(10) NULL");
    // A copy of the name beside the code in REFCON, as wide as CONSMAST.Name. The patient view
    // reads this copy and does not join CONSMAST, so a booking still shows a name when the
    // master's row is gone, and a renamed master does not change it.
    f << QStringLiteral("consname,consname varchar(50) null");
    // Half as wide as PATIENT.Name, which takes 100 characters. A name of more than 50 has to be
    // cut before it is written here, as a strict database refuses the whole row for one text that
    // is too long.
    f << QStringLiteral("patname,patname varchar(50) null");
    // A summary text, not the list of tests itself. Codes of eight characters parted by one sign
    // fit 27 times (27 x 8 + 26 = 242); a 28th would need 251. Code that must find every test of a
    // booking has to read LabTest.
    f << QStringLiteral("TestCodes,TestCodes varchar(250) null");
    // The names fill up sooner than the codes: six names of 40 characters with one sign between
    // them take 245 characters, and a seventh would need 286. The patient view uses this text both
    // as TestNames and as the label's lgroup.
    f << QStringLiteral("TestNames,TestNames varchar(250) null");
    f << QStringLiteral("imageno,imageno varchar(40) null");
    f << QStringLiteral("Performby,Performby varchar(10) null");
    f << QStringLiteral("repotimeval,repotimeval varchar(30) null");
    f << QStringLiteral("repotimeCap,repotimecap varchar(30) null");
    f << QStringLiteral("Sampledate,SampleDate varchar(30) null");
    f << QStringLiteral("Roomno,Roomno varchar(30) null");
    f << QStringLiteral("concdescr,concdescr varchar(250) null");
    f << QStringLiteral("PD,PD char(1) null");
    f << QStringLiteral("refcon1,refcon1 char(8) null");
    f << QStringLiteral("refcon2,refcon2 char(8) null");
    f << QStringLiteral("homecoll,homecoll char(1) null");
    f << QStringLiteral("hcollAMT,hcollAMT FLOAT null");
    f << QStringLiteral("consname1,consname1 varchar(50) null");
    f << QStringLiteral("consname2,consname2 varchar(50) null");
    f << QStringLiteral("collcent,collcent char(10) null");
    f << QStringLiteral("isend,isend char(1) null");
    f << QStringLiteral("MANUALREFNO,MANUALREFNO VARCHAR(30) NULL");
    f << QStringLiteral("isuploaded,isuploaded integer null");
    f << QStringLiteral("CancelLab,CancelLab integer null ");
    f << QStringLiteral("canceldate,canceldate date  null   ");
    f << QStringLiteral("canceluser,canceluser char(10)  null   ");
    f << QStringLiteral("cancelreason,cancelreason varchar(255)  null ");
    f << QStringLiteral("OriginalAmt,OriginalAmt FLOAT NULL ");
    // ORGamt and OriginalAmt on the line before are two columns, in spite of their likeness.
    // Writing one leaves the other as it was.
    f << QStringLiteral("ORGamt,ORGamt float null");
    f << QStringLiteral("ORGCONCA,ORGCONCA FLOAT NULL");
    f << QStringLiteral("ORGPaid,ORGPaid float null");
    f << QStringLiteral("IsSMSSent,IsSMSSent char(1) null");
    f << QStringLiteral("ApprovedBy,ApprovedBy varchar(100) null");
    f << QStringLiteral("ApprovalDate,ApprovalDate date null");
    f << QStringLiteral("panelid,panelid varchar(20) null");
    f << QStringLiteral("diagnosis,diagnosis varchar(255) null");
    f << QStringLiteral("treatdoc,treatdoc varchar(255) null");
    f << QStringLiteral("mscheme,mscheme varchar(255) null");
    f << QStringLiteral("mplan,mplan varchar(255) null");
    f << QStringLiteral("moptionn,moptionn varchar(255) null");
    f << QStringLiteral("mmainmember,mmainmember varchar(255) null");
    f << QStringLiteral("mmemberno,mmemberno varchar(255) null");
    f << QStringLiteral("mauthorisation,mauthorisation varchar(255) null");
    f << QStringLiteral("depno,depno varchar(255) null");
    f << QStringLiteral("Sampletype,sampletype char(10) null");
    f << QStringLiteral("BloodSource,Bloodsource char(10) null");
    f << QStringLiteral("investigation,investigation Memo null");
    f << QStringLiteral("isprint,isprint int null");
    f << QStringLiteral("FirstPerfdt,FirstPerfdt datetime null");
    f << QStringLiteral("iscollected,iscollected integer null");
    f << QStringLiteral("collectDate,collectDate Date null");
    f << QStringLiteral("collectBy,collectBy char(10) null");
    f << QStringLiteral("ismodified,ismodified integer null");
    f << QStringLiteral("isMarkcomplete,isMarkcomplete integer null");
    // The same choice as for tdate, so the two dates of a booking can be compared on SQL Server
    // without converting either.
    f << (IsSqlServer() ? QStringLiteral("CMarkdate,CMarkdate dateTime null")
                        : QStringLiteral("CMarkdate,CMarkdate date null"));
    // Set once the report-delivered message of the booking went out.
    f << QStringLiteral("isSendWAmsg,isSendWAmsg integer null");
    // The patient's age and sex at booking, written by every booking save.
    f << QStringLiteral("PatAge,PatAge integer null");
    // Months and days beside PatAge, as Mons and Days stand beside the age in PATIENT. The patient
    // view takes its age and sex from PATIENT and does not read these columns, so it shows the
    // patient as recorded now.
    f << QStringLiteral("PatMons,PatMons integer null");
    f << QStringLiteral("Patdays,Patdays integer null");
    f << QStringLiteral("PatSex,PatSex char(1) null");
    return f;
}

// The sample types the generic master edits. LabM.Sampletype is char(10) like this Code. Name may
// not be Null, so a new entry has to be saved with its name and not in two steps.
QStringList declareVODUR_Sample_type() {
    QStringList f;
    f << QStringLiteral("Code,Code char(10) not null Primary Key");
    f << QStringLiteral("Name,name varchar(255) not null");
    return f;
}

// Laid out like VODUR_Sample_type, but not listed in MasterTables, so no records routine is named
// there as its only writer.
QStringList declareVODUR_PrimSample_mast() {
    QStringList f;
    f << QStringLiteral("Code,Code char(10) not null Primary Key");
    f << QStringLiteral("Name,name varchar(255) not null");
    return f;
}

// labno and tcode are both required, yet no key is declared over them. A lookup by booking and
// test can meet more than one row as far as the table goes, so an update by the pair touches every
// match.
QStringList declareLab_samp_collect() {
    QStringList f;
    f << QStringLiteral("labno,labno char(10) not null");
    f << QStringLiteral("tcode,tcode char(10) not null ");
    f << QStringLiteral("status,status integer null");
    f << QStringLiteral("NARRATION,NARRATION VARCHAR(250) NULL");
    f << QStringLiteral("usercode,usercode varchar(10) null");
    f << QStringLiteral("tdate,tdate dateTime null");
    return f;
}

// LabM.collcent is char(10) like code here. code is neither required nor a key in this table, so a
// join from a booking would repeat the booking if a code stood here twice.
QStringList declareCOLLCENTRE() {
    QStringList f;
    f << QStringLiteral("code,code char(10) null");
    f << QStringLiteral("name,name char(50) null");
    f << QStringLiteral("header,header memo null");
    f << QStringLiteral("footer,footer memo null");
    return f;
}

// The columns of lab_Sample_Coll with a test code added, which may be Null. A sample belongs to a
// booking here through LabNo and SampleCode, and one sample can stand in several rows, one for
// each test.
QStringList declareLab_Sample_Coll_tstws() {
    QStringList f;
    f << QStringLiteral("LabNo,Labno char(10) not null ");
    f << QStringLiteral("testcode,testcode char(10) null");
    f << QStringLiteral("SampleCode,SampleCode char(10) not null");
    f << QStringLiteral("Collectedby,Collectedby varchar(200) null");
    f << QStringLiteral("Collecteddate,Collecteddate date null");
    return f;
}

// The sample without its tests: lab_Sample_Coll_tstws has the same columns and testcode. Whoever
// collected it and when are kept in both tables, so a correction made in one has to be made in the
// other.
QStringList declareLab_Sample_Coll() {
    QStringList f;
    f << QStringLiteral("LabNo,Labno char(10) not null ");
    f << QStringLiteral("SampleCode,SampleCode char(10) not null");
    f << QStringLiteral("Collectedby,Collectedby varchar(200) null");
    f << QStringLiteral("Collecteddate,Collecteddate date null");
    return f;
}

QStringList declareCompanysetting() {
    QStringList f;
    f << QStringLiteral("refno,refno char(10) null");
    f << QStringLiteral("accountno,accountno memo null");
    f << QStringLiteral("accountname,accountname memo null");
    f << QStringLiteral("branchcode,branchcode memo null");
    f << QStringLiteral("bankname,bankname memo null");
    f << QStringLiteral("branchname,branchname memo null");
    f << QStringLiteral("add1,add1 memo null");
    f << QStringLiteral("add2,add2 memo null");
    f << QStringLiteral("telno,telno char(20) null");
    f << QStringLiteral("adminno,adminno char(20) null");
    f << QStringLiteral("fax,fax char(20) null");
    f << QStringLiteral("vatregno,vatregno char(20) null");
    f << QStringLiteral("email,email memo null");
    return f;
}

// A counter's name has three characters and its value ten, as in cCOUNTER, though the columns are
// named otherwise there. The table itself is reached on Access as [COUNTER], a name
// PermanentTables chooses.
QStringList declareCOUNTER() {
    QStringList f;
    // Only on MySQL is the name a key, so there a second row for one counter is refused and the
    // later of two inserts has to fall back on an update. Elsewhere the column is required but may
    // repeat as far as the declaration goes.
    f << (IsMySql() ? QStringLiteral("NAME,NAME char(3) NOT null primary key")
                    : QStringLiteral("NAME,NAME char(3) NOT null  "));
    // VALUE is a reserved word on Access and stands in its brackets there, so statements that name
    // the column on Access have to bracket it too. The number is kept as text and has to be
    // converted before one is added.
    f << (IsAccess() ? QStringLiteral("VALUE,[VALUE] varchar(10) NOT null  ")
                     : QStringLiteral("VALUE,VALUE varchar(10) NOT null  "));
    return f;
}

// stno and maxno are texts, so a number must be converted before it is held against the highest:
// as text "100" comes before "99". The table has no key; a row is found by its centre and
// department together.
QStringList declareCOLLCENTRESETT() {
    QStringList f;
    f << QStringLiteral("code,code char(10) null");
    f << QStringLiteral("dcode,dcode char(10) null");
    f << QStringLiteral("ccentre,ccentre char(10) null");
    f << QStringLiteral("stno,stno char(10) null");
    f << QStringLiteral("reset,reset char(1) null");
    f << QStringLiteral("maxno,maxno char(10) null");
    return f;
}

// One row for each booked test. Booking and test together are no key: a test may stand at two
// places of one booking, which hideinDuplicate marks. A unique index on labno and tcode would
// refuse such a booking, and an update by the pair alone reaches both rows.
QStringList declareLabTest() {
    QStringList f;
    f << QStringLiteral("labno,labno char(10) null");
    f << QStringLiteral("pcode,pcode char(10) null");
    f << QStringLiteral("bcode,bcode char(8) null");
    f << QStringLiteral("tcode,tcode char(8) null");
    f << QStringLiteral("RATE,RATE FLOAT NULL");
    // The same choice as LabM.tdate, so the row's own copy of the date compares equal to the
    // booking's on each database. Moving a booking to another day means writing both.
    f << (IsSqlServer() ? QStringLiteral("tdate,tdate dateTime null")
                        : QStringLiteral("tdate,tdate date null"));
    // The result is long text, while SHORTRES below holds at most 50 characters. A result of more
    // than 50 can therefore be kept whole in tval only.
    f << QStringLiteral("tval,tval MEMO null");
    f << QStringLiteral("COMMENTS,COMMENTS MEMO null");
    f << QStringLiteral("Remarks,Remarks MEMO null");
    f << QStringLiteral("ISPERF,ISPERF char(1) null");
    f << QStringLiteral("ISCHK,ISCHK char(1) null");
    f << QStringLiteral("ISPRNT,ISPRNT char(1) null");
    f << QStringLiteral("ISDLV,ISDLV char(1) null");
    f << QStringLiteral("dcode,dcode char(10) null");
    f << QStringLiteral("DNo,Dno char(10) null");
    f << QStringLiteral("GCODE,GCODE char(10) null");
    f << QStringLiteral("SHORTRES,SHORTRES VARCHAR(50) NULL");
    f << QStringLiteral("Booksno,booksno integer null");
    // The file is kept in the row as binary data, under Oracle's name for it or the common one. A
    // query for lists should name its columns, since select * would fetch every file with its row.
    f << (IsOracle() ? QStringLiteral("PWordFile,PWordFile BLOB null")
                     : QStringLiteral("PWordFile,PWordFile image null"));
    // An Access text column ends at 255 characters, so the longer text needs a memo there. The
    // other databases take it as an ordinary varchar of 2,000.
    f << (IsAccess() ? QStringLiteral("imageaddress,imageaddress memo null")
                     : QStringLiteral("imageaddress,imageaddress varchar(2000) null"));
    f << QStringLiteral("Consp,consp float null");
    f << QStringLiteral("Consa,consa float null");
    f << QStringLiteral("IsSMSSent,IsSMSSent char(1) null");
    f << QStringLiteral("ApprovedBy,ApprovedBy varchar(100) null");
    f << QStringLiteral("ApprovalDate,ApprovalDate date null");
    f << QStringLiteral("taxperc,taxperc float null");
    f << QStringLiteral("taxamt,taxamt float null");
    f << QStringLiteral("Method,method varchar(255) null");
    f << QStringLiteral("isuploaded,isuploaded int null");
    f << QStringLiteral("ismodified,ismodified int null");
    // 1 on a test that stands at an earlier place of the same booking too.
    f << QStringLiteral("hideinDuplicate,hideinDuplicate integer null");
    // The range and units a result was read against, stored with it (all Null for
    // a result saved before they were kept), and when the report last left.
    f << QStringLiteral("ResLBound,ResLBound VARchar(15) null");
    // As wide as testlib's bounds, and ResUnits as its units, so the range a result was read
    // against is copied uncut. Widening a bound in testlib means widening these as well, or saving
    // a result would cut or refuse it.
    f << QStringLiteral("ResUBound,ResUBound VARchar(15) null");
    f << QStringLiteral("ResUnits,ResUnits VARchar(15) null");
    // On MySQL a DATE holds no time of day, so two prints of one report on one day leave the same
    // value there.
    f << QStringLiteral("PrintedOn,PrintedOn date null");
    return f;
}

// code may be Null and is no key, so the table does not refuse a second row with the same code.
// The generic master's routine is its only named writer in MasterTables and the place for such a
// check.
QStringList declareSampleby() {
    QStringList f;
    f << QStringLiteral("code,code char(10)  null  ");
    f << QStringLiteral("Name,Name varchar(50) null");
    f << QStringLiteral("Addr1,Addr1 varchar(50) null");
    f << QStringLiteral("addr2,addr2 varchar(50) null");
    f << QStringLiteral("addr3,addr3 varchar(50) null");
    f << QStringLiteral("phone1,phone1 varchar(16) null ");
    f << QStringLiteral("phone2,phone2 varchar(16) null");
    f << QStringLiteral("cell,cell varchar(16) null");
    return f;
}

// One text of at most 40 characters is the whole row. A longer one has to be left out or cut
// before it is written, and with no key the same text can be stored twice.
QStringList declareSPELLCHECK() {
    QStringList f;
    f << QStringLiteral("code,code VARchar(40) null");
    return f;
}

QStringList declareSystun() {
    QStringList f;
    // The code is the key and has at most twelve characters, so a new setting needs a code that
    // fits and is not yet taken. Its value is limited to 100 characters whatever its type.
    f << QStringLiteral("code,code VARchar(12) not null PRIMARY KEY");
    f << QStringLiteral("descr,descr varchar(50) null");
    f << QStringLiteral("type,type varchar(1) null");
    f << QStringLiteral("pos,pos integer null");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    // || binds tighter than ?:, so both tests together make the condition. The brackets are
    // written for Access and SQL Server only; MySQL and Oracle would refuse them.
    f << (IsMySql() || IsOracle() ? QStringLiteral("value,value varchar(100) null")
                                  : QStringLiteral("value,[value] varchar(100) null"));
    f << (IsMySql() || IsOracle() ? QStringLiteral("remarks,remarks memo null")
                                  : QStringLiteral("remarks,[remarks] memo null"));
    return f;
}

// Found by code, though the table declares no key over it: an update that meets no row has to
// insert one, and an insert without that look would give a setting two values.
QStringList declareRepoSettings() {
    QStringList f;
    f << QStringLiteral("code,code varchar(15) null");
    f << QStringLiteral("descr,descr varchar(50 ) null");
    f << QStringLiteral("isUploaded,isUploaded int null");
    // Without the memo type Access would hold 255 characters at most, where the other databases
    // hold 2,000. A text written for all of them should stay within 2,000.
    f << (IsAccess() ? QStringLiteral("val,[val] memo null")
                     : QStringLiteral("val,val varchar(2000) null"));
    return f;
}

// The receipt's two foot columns come before its head, while the report's head comes before its
// feet. An insert that gives no column list would put the texts in the wrong places, so statements
// should name the columns.
QStringList declareRformat() {
    QStringList f;
    f << QStringLiteral("RepWnHD,RepWnHD memo null");
    f << QStringLiteral("RepWnFT,RepWnFT memo null");
    f << QStringLiteral("RepWnFT2,RepWnFT2 memo null");
    f << QStringLiteral("RctWnFT,RctWnFT memo null");
    f << QStringLiteral("RctWnFT2,RctWnFT2 memo null");
    f << QStringLiteral("RctWnHD,RctWnHD memo null");
    f << QStringLiteral("RepWnAdHD,RepWnAdHD memo null");
    return f;
}

QStringList declareBookSlipFormat() {
    QStringList f;
    f << QStringLiteral("Header,Header memo null");
    f << QStringLiteral("Footer,Footer memo null");
    return f;
}

// The five head and five foot lines are columns of their own, so a sixth line needs a new column
// here and in whatever reads and writes the row. Each line ends at 255 characters.
QStringList declareDosformat() {
    QStringList f;
    f << QStringLiteral("RctHd1,RctHd1 varchar(255) null");
    f << QStringLiteral("RctHd2,RctHd2 varchar(255) null");
    f << QStringLiteral("RctHd3,RctHd3 varchar(255) null");
    f << QStringLiteral("RctHd4,RctHd4 varchar(255) null");
    f << QStringLiteral("RctHd5,RctHd5 varchar(255) null");
    f << QStringLiteral("Rctft1,Rctft1 varchar(255) null");
    f << QStringLiteral("Rctft2,Rctft2 varchar(255) null");
    f << QStringLiteral("Rctft3,Rctft3 varchar(255) null");
    f << QStringLiteral("Rctft4,Rctft4 varchar(255) null");
    f << QStringLiteral("Rctft5,Rctft5 varchar(255) null");
    // A blank stands inside the brackets. The database reads varchar( 255) as varchar(255), but
    // code that compares the texts of two definitions would see a difference.
    f << QStringLiteral("doshead,doshead varchar( 255) null");
    f << QStringLiteral("lmargin,lmargin float null");
    f << QStringLiteral("tmargin,tmargin float null");
    f << QStringLiteral("pglen,pglen float null");
    f << QStringLiteral("chkpagebrk,chkpagebrk int null");
    f << QStringLiteral("chkpagelen,chkpagelen int null");
    return f;
}

// The lab slip's counterpart of Dosformat's head and foot lines, with five of each. It has no
// margins or page length of its own.
QStringList declareLabSlipDosformat() {
    QStringList f;
    f << QStringLiteral("LSHd1,LSHd1 varchar(255) null");
    f << QStringLiteral("LSHd2,LSHd2 varchar(255) null");
    f << QStringLiteral("LSHd3,LSHd3 varchar(255) null");
    f << QStringLiteral("LSHd4,LSHd4 varchar(255) null");
    f << QStringLiteral("LSHd5,LSHd5 varchar(255) null");
    f << QStringLiteral("LSFt1,LSFt1 varchar(255) null");
    f << QStringLiteral("LSFt2,LSFt2 varchar(255) null");
    f << QStringLiteral("LSFt3,LSFt3 varchar(255) null");
    f << QStringLiteral("LSFt4,LSFt4 varchar(255) null");
    f << QStringLiteral("LSFt5,LSFt5 varchar(255) null");
    return f;
}

QStringList declarePanel() {
    QStringList f;
    // LabM.panel and PATIENT.Panel are char(8) as well, while PanelRate.Panel has room for ten.
    // The limit for a panel's code is therefore eight, and a wider code would have to be allowed
    // in all of them.
    f << QStringLiteral("code,code char(8) null");
    f << QStringLiteral("name,name char(50) null");
    f << QStringLiteral("PanelLine,PanelLine memo null");
    f << QStringLiteral("Address,Address memo null");
    f << QStringLiteral("Address2,Address2 memo null");
    f << QStringLiteral("Address3,Address3 memo null");
    f << QStringLiteral("Tinno,Tinno char(20) null");
    f << QStringLiteral("isuploaded,isuploaded integer null");
    return f;
}

// LabM.concauth is char(10) like code here, and LabM has a percentage of its own in conCp. A
// booking can thus keep the figure it was made with when the one here is changed.
QStringList declareConcauth() {
    QStringList f;
    f << QStringLiteral("code,code char(10) null");
    f << QStringLiteral("name,name char(50) null");
    f << QStringLiteral("concp,concp float null");
    f << QStringLiteral("Descr,Descr varchar(250) null");
    return f;
}

// Voucher rows: a bill number can stand in many of them, so nothing here is a key.
// AccountsByBookingColumns names columns of this table for an index the balance is read from; a
// rename here has to be made there too.
QStringList declareAccounts() {
    QStringList f;
    f << QStringLiteral("billno,billno char(10) null");
    f << QStringLiteral("acode,acode char(10) null");
    f << QStringLiteral("amt,amt float null");
    // vdate and chqdt are datetime on SQL Server and date elsewhere, as with the booking's tdate.
    // The square brackets belong to SQL Server's form only.
    f << (IsSqlServer() ? QStringLiteral("vdate,[vdate] datetime  null")
                        : QStringLiteral("vdate,vdate date null"));
    f << (IsSqlServer() ? QStringLiteral("chqdt,[chqdt] datetime null")
                        : QStringLiteral("chqdt,chqdt date null"));
    // Access would cut a text column at 255 characters and so takes a memo; 4,000 is the most
    // Oracle's VARCHAR holds by default. narr and narr2 together count up to 32,000 bytes on MySQL
    // at four bytes a character, about half of the 65,535 a row may have there.
    f << (IsAccess() ? QStringLiteral("narr,[narr] memo  null")
                     : QStringLiteral("narr,narr VARCHAR(4000)  null"));
    f << (IsAccess() ? QStringLiteral("narr2,[narr2] memo  null")
                     : QStringLiteral("narr2,narr2 VARCHAR(4000) null"));
    f << QStringLiteral("vcode,vcode char(10)  null");
    // amt is read together with this side. Summing amt without looking at drcr would add debits
    // and credits as though they were the same.
    f << QStringLiteral("drcr,drcr char(1) null");
    f << QStringLiteral("grp,grp char(10)  null");
    f << QStringLiteral("sgrp,sgrp char(10)  null");
    f << QStringLiteral("tc,tc char(2)   null");
    f << QStringLiteral("active,active char(1)  null");
    f << QStringLiteral("chqno,chqno char(20) null");
    f << QStringLiteral("bank,bank char(20) null");
    f << QStringLiteral("Cacode,Cacode char(10)  null");
    f << QStringLiteral("RECTNO,RECTNO char(10) null");
    f << QStringLiteral("username,username char(10) null");
    f << QStringLiteral("REFNO,REFNO char(15) null");
    // The ledger postings of the accounting masters write these too.
    f << QStringLiteral("staxcatg,staxcatg char(10) null");
    f << QStringLiteral("VFIT,VFIT char(10) null");
    f << QStringLiteral("vchrtype,vchrtype char(10) null");
    f << QStringLiteral("supplcode,supplcode char(10) null");
    f << QStringLiteral("ccentre,ccentre char(10) null");
    f << QStringLiteral("MEMNO,MEMNO char(20) null");
    f << QStringLiteral("LVLMEM,LVLMEM integer null");
    f << QStringLiteral("ORBITNO,ORBITNO float null");
    f << QStringLiteral("PCODE,PCODE char(10) null");
    return f;
}

// The master headings of an in-patient's bill, and each patient's own.
QStringList declareHEADMAST() {
    QStringList f;
    // A float again, so that a heading can be given a place between two others. CODE and Name may
    // be Null, and the table declares no key.
    f << QStringLiteral("SRNO,SRNO float null");
    f << QStringLiteral("CODE,CODE char(10) null");
    f << QStringLiteral("Name,Name varchar(100) null");
    return f;
}

// Name is as wide as HEADMAST.Name, so a master heading fits the patient's own list uncut. Patno
// is no key: one patient has as many rows as headings, in the order of sno.
QStringList declareQV_PATNO_BILLHEAD() {
    QStringList f;
    f << QStringLiteral("Patno,Patno char(20) null");
    f << QStringLiteral("sno,sno float null");
    f << QStringLiteral("Name,Name varchar(100) null");
    return f;
}

// The stored cheque layouts: one row per field of a bank.
QStringList declareBankSetting() {
    QStringList f;
    // A bank has several rows, one for each field, so Bcode alone does not pick one; codeValue or
    // Name has to be given with it. Removing a layout means removing every row of its bank.
    f << QStringLiteral("Bcode,Bcode char(10) null");
    f << QStringLiteral("codeValue,codeValue float null");
    f << QStringLiteral("Name,Name varchar(100) null");
    f << QStringLiteral("frmtop,frmtop float null");
    f << QStringLiteral("frmleft,frmleft float null");
    f << QStringLiteral("frmwidth,frmwidth float null");
    f << QStringLiteral("frmheight,frmheight float null");
    f << QStringLiteral("frmfont,frmfont varchar(50) null");
    f << QStringLiteral("frmsize,frmsize float null");
    f << QStringLiteral("frmbold,frmbold varchar(5) null");
    f << QStringLiteral("ptop,ptop float null");
    f << QStringLiteral("pleft,pleft float null");
    return f;
}

// The print layout of a bill format, one row per format code: flags as whole
// numbers, sizes with fractions, the captions short, and the head and foot lines,
// notes, picture path and formatted blocks as long text so that the row stays
// within MariaDB's row size.
QStringList declarePageset() {
    QStringList f;
    // As wide as billpos.tc, which holds the columns of the same format. The key refuses a second
    // layout for a format, so saving one anew has to update the row or delete it first.
    f << QStringLiteral("code,code varchar(10) not null primary key");
    f << QStringLiteral("plength,plength float null");
    f << QStringLiteral("picode,picode integer null");
    f << QStringLiteral("picfile,picfile memo null");
    f << QStringLiteral("pgroup,pgroup integer null");
    f << QStringLiteral("pdis,pdis integer null");
    f << QStringLiteral("psno,psno integer null");
    f << QStringLiteral("punit,punit integer null");
    f << QStringLiteral("bottommargin,bottommargin float null");
    f << QStringLiteral("vline,vline integer null");
    // The first of 28 captions of 50 characters. At four bytes a character each counts 200 bytes
    // and all together 5,600, most of what a MariaDB row may take with the usual page size.
    // Another long caption should therefore be declared memo.
    f << QStringLiteral("roadpas,roadpas varchar(50) null");
    f << QStringLiteral("pdesc,pdesc integer null");
    f << QStringLiteral("showmrp,showmrp integer null");
    f << QStringLiteral("wrap,wrap integer null");
    f << QStringLiteral("note1,note1 memo null");
    f << QStringLiteral("note2,note2 memo null");
    f << QStringLiteral("note3,note3 memo null");
    f << QStringLiteral("note4,note4 memo null");
    f << QStringLiteral("note5,note5 memo null");
    f << QStringLiteral("manufactureDateas,manufactureDateas varchar(50) null");
    f << QStringLiteral("squeezedesc,squeezedesc integer null");
    f << QStringLiteral("amtwords,amtwords integer null");
    f << QStringLiteral("narration,narration varchar(50) null");
    f << QStringLiteral("showtotalas,showtotalas varchar(50) null");
    f << QStringLiteral("showunitas,showunitas varchar(50) null");
    f << QStringLiteral("showgrdateas,showgrdateas varchar(50) null");
    f << QStringLiteral("showvehicleas,showvehicleas varchar(50) null");
    f << QStringLiteral("groupas,groupas varchar(50) null");
    f << QStringLiteral("disamtas,disamtas varchar(50) null");
    f << QStringLiteral("showprvbal,showprvbal integer null");
    f << QStringLiteral("showconaddress,showconaddress integer null");
    f << QStringLiteral("compressformat,compressformat integer null");
    f << QStringLiteral("showqtytot,showqtytot integer null");
    f << QStringLiteral("showqty2tot,showqty2tot integer null");
    f << QStringLiteral("batchas,batchas varchar(50) null");
    f << QStringLiteral("qty2as,qty2as varchar(50) null");
    f << QStringLiteral("qtypackas,qtypackas varchar(50) null");
    f << QStringLiteral("taxpas,taxpas varchar(50) null");
    f << QStringLiteral("expiryas,expiryas varchar(50) null");
    f << QStringLiteral("showgrtoas,showgrtoas varchar(50) null");
    f << QStringLiteral("PVTMARK,PVTMARK varchar(50) null");
    f << QStringLiteral("courierno,courierno varchar(50) null");
    f << QStringLiteral("packetas,packetas varchar(50) null");
    f << QStringLiteral("addpas,addpas varchar(50) null");
    f << QStringLiteral("showtotamt,showtotamt integer null");
    f << QStringLiteral("showdisamt,showdisamt integer null");
    f << QStringLiteral("showqty2,showqty2 integer null");
    f << QStringLiteral("printstyle,printstyle integer null");
    f << QStringLiteral("showaddp,showaddp integer null");
    f << QStringLiteral("additional,additional integer null");
    f << QStringLiteral("shownulldis,shownulldis integer null");
    f << QStringLiteral("showtaxp,showtaxp integer null");
    f << QStringLiteral("location,location integer null");
    f << QStringLiteral("manlen,manlen integer null");
    f << QStringLiteral("showqpack,showqpack integer null");
    f << QStringLiteral("chklogo,chklogo integer null");
    f << QStringLiteral("logoleft,logoleft float null");
    f << QStringLiteral("logotop,logotop float null");
    f << QStringLiteral("logoht,logoht float null");
    f << QStringLiteral("logowd,logowd float null");
    f << QStringLiteral("breakenters,breakenters integer null");
    f << QStringLiteral("reptype,reptype char(1) null");
    f << QStringLiteral("items,items float null");
    f << QStringLiteral("minlines,minlines float null");
    f << QStringLiteral("lmargin,lmargin float null");
    f << QStringLiteral("tmargin,tmargin float null");
    f << QStringLiteral("invoiceAs,invoiceAs varchar(50) null");
    f << QStringLiteral("paddr,paddr integer null");
    f << QStringLiteral("showtotal,showtotal integer null");
    f << QStringLiteral("decqty,decqty integer null");
    f << QStringLiteral("maxpagewidth,maxpagewidth float null");
    f << QStringLiteral("showcodeas,showcodeas varchar(50) null");
    f << QStringLiteral("showdescas,showdescas varchar(50) null");
    f << QStringLiteral("showrateas,showrateas varchar(50) null");
    f << QStringLiteral("showtransdet,showtransdet integer null");
    f << QStringLiteral("externalset,externalset integer null");
    f << QStringLiteral("hideborder,hideborder integer null");
    f << QStringLiteral("shadeeff,shadeeff integer null");
    f << QStringLiteral("transtp,transtp integer null");
    f << QStringLiteral("wtas,wtas varchar(50) null");
    f << QStringLiteral("lrpas,lrpas varchar(50) null");
    f << QStringLiteral("tpas,tpas varchar(50) null");
    f << QStringLiteral("pqty2,pqty2 integer null");
    f << QStringLiteral("showReceived,showReceived integer null");
    f << QStringLiteral("showextraqty,showextraqty integer null");
    f << QStringLiteral("hidert,hidert integer null");
    f << QStringLiteral("hideamt,hideamt integer null");
    f << QStringLiteral("hideqty,hideqty integer null");
    f << QStringLiteral("showdesqty,showdesqty integer null");
    f << QStringLiteral("showqtyas,showqtyas varchar(50) null");
    f << QStringLiteral("showsize,showsize integer null");
    f << QStringLiteral("chkPreakpage,chkPreakpage integer null");
    f << QStringLiteral("showremarks,showremarks integer null");
    f << QStringLiteral("horizontallines,horizontallines integer null");
    f << QStringLiteral("extraspace,extraspace integer null");
    f << QStringLiteral("showgroupfmt,showgroupfmt integer null");
    f << QStringLiteral("showratefmt,showratefmt integer null");
    // The twelve head and twelve foot lines are memo, which MariaDB can store off the row, so they
    // add little to its counted length. As varchar(255) each would have to be counted with the
    // captions above.
    f << QStringLiteral("head1,head1 memo null");
    f << QStringLiteral("head2,head2 memo null");
    f << QStringLiteral("head3,head3 memo null");
    f << QStringLiteral("head4,head4 memo null");
    f << QStringLiteral("head5,head5 memo null");
    f << QStringLiteral("head6,head6 memo null");
    f << QStringLiteral("head7,head7 memo null");
    f << QStringLiteral("head8,head8 memo null");
    f << QStringLiteral("head9,head9 memo null");
    f << QStringLiteral("head10,head10 memo null");
    f << QStringLiteral("head11,head11 memo null");
    f << QStringLiteral("head12,head12 memo null");
    f << QStringLiteral("foot1,foot1 memo null");
    f << QStringLiteral("foot2,foot2 memo null");
    f << QStringLiteral("foot3,foot3 memo null");
    f << QStringLiteral("foot4,foot4 memo null");
    f << QStringLiteral("foot5,foot5 memo null");
    f << QStringLiteral("foot6,foot6 memo null");
    f << QStringLiteral("foot7,foot7 memo null");
    f << QStringLiteral("foot8,foot8 memo null");
    f << QStringLiteral("foot9,foot9 memo null");
    f << QStringLiteral("foot10,foot10 memo null");
    f << QStringLiteral("foot11,foot11 memo null");
    f << QStringLiteral("foot12,foot12 memo null");
    f << QStringLiteral("CRYHEAD,CRYHEAD memo null");
    f << QStringLiteral("CRYFOOT,CRYFOOT memo null");
    f << QStringLiteral("CRYREPFOOT,CRYREPFOOT memo null");
    f << QStringLiteral("HeadHT,HeadHT float null");
    f << QStringLiteral("footHT,footHT float null");
    f << QStringLiteral("repfootHT,repfootHT float null");
    f << QStringLiteral("batchno,batchno integer null");
    f << QStringLiteral("hideMake,hideMake integer null");
    f << QStringLiteral("hideBanker,hideBanker integer null");
    f << QStringLiteral("hideduedate,hideduedate integer null");
    f << QStringLiteral("narr,narr integer null");
    f << QStringLiteral("repstretch,repstretch integer null");
    f << QStringLiteral("showamtbfdistot,showamtbfdistot integer null");
    f << QStringLiteral("showdiscamttot,showdiscamttot integer null");
    f << QStringLiteral("AMTBFDISCAS,AMTBFDISCAS varchar(50) null");
    f << QStringLiteral("showamtbfdisc,showamtbfdisc integer null");
    f << QStringLiteral("expirydt,expirydt integer null");
    f << QStringLiteral("hidepageno,hidepageno integer null");
    f << QStringLiteral("printbillcomm,printbillcomm integer null");
    f << QStringLiteral("dontejectpage,dontejectpage integer null");
    f << QStringLiteral("showoutstanding,showoutstanding integer null");
    f << QStringLiteral("reqManfacDate,reqManfacDate integer null");
    return f;
}

// The order, grid width and printed length of a bill format's columns.
QStringList declareBillpos() {
    QStringList f;
    // Repeats once for each column of a format, so it is required but no key; the place in pos is
    // required as well. A format's rows have to be replaced together, since a row left over would
    // print a column twice.
    f << QStringLiteral("tc,tc varchar(10) not null");
    f << QStringLiteral("code,code varchar(50) null");
    // Required, unlike the widths after it: a column without a place could not be ordered. The
    // table does not refuse the same place twice within one format.
    f << QStringLiteral("pos,pos integer not null");
    f << QStringLiteral("cwidth,cwidth integer null");
    f << QStringLiteral("ln,ln float null");
    return f;
}

QStringList declareCCOUNTER() {
    QStringList f;
    // Three cases in one expression: brackets on Access, a required key on MySQL, and a plain
    // column on SQL Server and Oracle. The tests are taken in order and the last text is the
    // fallback, so a further database type would get the plain column.
    f << (IsAccess()  ? QStringLiteral("code,[code] char(3) null  ")
          : IsMySql() ? QStringLiteral("code,code char(3) not null primary key")
                      : QStringLiteral("code,code char(3) null  "));
    // A number kept as text, as in COUNTER, but Null is allowed here. A reader has to take a
    // missing value as a counter not yet begun.
    f << (IsAccess() ? QStringLiteral("cVALUE,[cVALUE] varchar(10) null  ")
                     : QStringLiteral("cVALUE,cVALUE varchar(10) null  "));
    return f;
}

// The parts of printed labels. type, alignment and tag are short codes or names, while the
// positions and sizes are floats, so a place need not be a whole unit. No key is declared, so a
// part is found by code and mcode together.
QStringList declareMinilabel() {
    QStringList f;
    f << QStringLiteral("code,code char(30)  null  ");
    f << QStringLiteral("mcode,mcode char(30)  null  ");
    f << QStringLiteral("name,name char(30)  null  ");
    f << QStringLiteral("tag,tag char(30)  null  ");
    f << QStringLiteral("scaption,scaption varchar(255) null  ");
    f << QStringLiteral("type,type char(1)  null  ");
    // TOP is a reserved word of SQL Server, hence the brackets, which Access takes as well. MySQL
    // and Oracle accept the bare name.
    f << (IsMySql() || IsOracle() ? QStringLiteral("top,top  FLOAT null  ")
                                  : QStringLiteral("top,[top]  FLOAT null  "));
    // LEFT is reserved on MySQL too, so unlike top this column needs three forms. Statements that
    // read or write it must quote it in the same way for the database in use.
    f << (IsMySql()    ? QStringLiteral("left,`left`  FLOAT null  ")
          : IsOracle() ? QStringLiteral("left,left  FLOAT null  ")
                       : QStringLiteral("left,[left]  FLOAT null  "));
    f << QStringLiteral("width,width  FLOAT null  ");
    f << QStringLiteral("height,height  FLOAT null  ");
    f << QStringLiteral("fontsize,fontsize  integer null  ");
    f << QStringLiteral("fontname,fontname  char(40) null  ");
    f << QStringLiteral("fontstyle,fontstyle  char(30) null  ");
    f << QStringLiteral("alignment,alignment  char(1) null  ");
    f << QStringLiteral("fontcolor,fontcolor  integer null  ");
    f << QStringLiteral("cred,cred  integer null  ");
    f << QStringLiteral("cgreen,cgreen  integer null  ");
    f << QStringLiteral("cblue,cblue  integer null  ");
    f << QStringLiteral("nochar,nochar  integer null  ");
    f << QStringLiteral("nbarwidth,nbarwidth  FLOAT null  ");
    f << QStringLiteral("symb,symb  integer null  ");
    return f;
}

// A label's page and grid, with the query that fills it in lquery. The codes that belong to it are
// char(30) throughout: code here, both codes of labeltr, and code and mcode of minilabel.
QStringList declareLabelmast() {
    QStringList f;
    f << QStringLiteral("code,code char(30)  null  ");
    f << QStringLiteral("name,name char(30)  null  ");
    f << QStringLiteral("lquery,lquery memo  null  ");
    f << QStringLiteral("tmaster,tmaster  char(50)  null ");
    f << QStringLiteral("topmargin,topmargin  FLOAT null  ");
    f << QStringLiteral("leftmargin,leftmargin  FLOAT null  ");
    f << QStringLiteral("width,width  FLOAT null  ");
    f << QStringLiteral("height,height  FLOAT null  ");
    f << QStringLiteral("pglen,pglen  FLOAT null  ");
    f << QStringLiteral("pgwidth,pgwidth  FLOAT null  ");
    f << QStringLiteral("horzdiff,horzdiff  float null  ");
    f << QStringLiteral("vertdiff,vertdiff  float null  ");
    f << QStringLiteral("horzlnum,horzlnum  integer null  ");
    f << QStringLiteral("vertlnum,vertlnum  integer null  ");
    f << QStringLiteral("tablename,tablename varchar(100) null");
    f << QStringLiteral("numlabel,numlabel integer null");
    return f;
}

// Two codes and nothing else: the table only joins, so a label that is deleted has to be taken out
// of it by the deleting code. Nothing in the database does so.
QStringList declareLabeltr() {
    QStringList f;
    f << QStringLiteral("lmcode,lmcode char(30)  null  ");
    f << QStringLiteral("lcode,lcode char(30)  null  ");
    return f;
}

// As wide as labelmast.tmaster, so a name from this list fits a label's row uncut.
QStringList declareMasttab() {
    QStringList f;
    f << QStringLiteral("name,name char(50)  null  ");
    return f;
}

// tagname is as long as minilabel.tag, though varchar where that is char. Oracle counts the blanks
// a CHAR is filled with when it compares it with a VARCHAR, so a join of the two needs a trim
// there.
QStringList declareTagmemo() {
    QStringList f;
    f << QStringLiteral("tagname,tagname varchar(30)  null  ");
    f << QStringLiteral("tagtype,tagtype char(1)  null   ");
    f << QStringLiteral("tagval,tagval varchar(30)  null   ");
    return f;
}

QStringList declareGridvals() {
    QStringList f;
    // Not a key: one code has a row for each value it remembers, told apart by val and ordered by
    // seq.
    f << QStringLiteral("Code,code char(10)  null  ");
    f << QStringLiteral("val,val varchar(80)  null   ");
    // The order values were typed in, so the oldest is the one let go.
    f << QStringLiteral("seq,seq integer null");
    return f;
}

// code is required but no key, so several rows can share one. Places and sizes are integers here,
// unlike the floats of the logo tables, so a fraction of a unit is lost when it is stored.
QStringList declareLabHead() {
    QStringList f;
    f << QStringLiteral("code,code char(10) NOT null  ");
    f << QStringLiteral("Lleft,Lleft integer null  ");
    f << QStringLiteral("Ltop,Ltop integer  null");
    f << QStringLiteral("Lheight,Lheight integer null");
    f << QStringLiteral("Lwidth,Lwidth integer null");
    f << QStringLiteral("Lfont,Lfont char(20)  null  ");
    f << QStringLiteral("LfontSize,LfontSize integer  null  ");
    f << QStringLiteral("LfontBOld,LfontBold char(1) null  ");
    f << QStringLiteral("Lcolor,Lcolor varchar(35) null  ");
    f << QStringLiteral("Lcaption,Lcaption varchar(100)  null   ");
    return f;
}

QStringList declareUSERROLE() {
    QStringList f;
    // Ten characters is the limit for a user's name: USERPERM.username, accounts.username,
    // PAYMENT.username and the canceluser columns of LabM and PAYMENT are all ten wide. A longer
    // name would be cut or refused where the user is recorded.
    f << QStringLiteral("username,username varchar(10) null");
    f << QStringLiteral("role,role varchar(10) null  ");
    f << QStringLiteral("lpass,lpass varchar(255) null  ");
    f << QStringLiteral("dptbill,dptbill varchar(60) null");
    f << QStringLiteral("recpno,recpno varchar(60) null ");
    f << QStringLiteral("fromHH,fromHH integer null");
    f << QStringLiteral("fromMM,fromMM integer null");
    f << QStringLiteral("toHH,toHH integer null");
    f << QStringLiteral("toMM,toMM integer null");
    f << QStringLiteral("toStatus,toStatus char(2) null");
    f << QStringLiteral("fromStatus,fromStatus char(2) null");
    f << QStringLiteral("emailid,emailid varchar(255) null");
    f << QStringLiteral("mobileno,mobileno varchar(50) null");
    f << QStringLiteral("Notinuse,Notinuse integer null");
    f << QStringLiteral("Description,Description Char(255) null");
    f << QStringLiteral("isallowedit,isallowedit char(1) null");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    return f;
}

// One row for each user and two-character action code, with a flag for each kind of access.
// Nothing ties username to USERROLE, so renaming or deleting a user has to be carried into this
// table by the writer; UserRecords.cpp is named as the writer of both.
QStringList declareUSERPERM() {
    QStringList f;
    f << QStringLiteral("username,username varchar(10) null");
    f << QStringLiteral("ACTCODE,ACTCODE CHAR(2) NULL");
    f << QStringLiteral("ALLOWADD,ALLOWADD CHAR(1) NULL ");
    f << QStringLiteral("ALLOWMOD,ALLOWMOD CHAR(1) NULL");
    f << QStringLiteral("ALLOWDEL,ALLOWDEL Char(1) null ");
    f << QStringLiteral("ALLOWVIEW,ALLOWVIEW Char(1) null ");
    return f;
}

QStringList declarePROMAST() {
    QStringList f;
    f << QStringLiteral("CODE,CODE CHAR(10) NULL");
    f << QStringLiteral("NAME,NAME VARCHAR(40) NULL");
    return f;
}

// CODE is as wide as PROMAST.CODE, and a row adds one CONS to it, so a code has as many rows as it
// has members. A code changed in either master has to be changed here too, which is why
// CodeChange.cpp is among its writers.
QStringList declarePROTR() {
    QStringList f;
    f << QStringLiteral("CODE,CODE CHAR(10) NULL");
    f << QStringLiteral("CONS,CONS CHAR(10) NULL");
    return f;
}

// A percentage and an amount stand side by side and both may be Null, so a reader has to settle
// which one counts when both are filled. The pair of Cons and Dcode is not kept unique by the
// table.
QStringList declareConscut() {
    QStringList f;
    f << QStringLiteral("Cons,Cons Char(10) null");
    f << QStringLiteral("Dcode,Dcode Char(10) null");
    f << QStringLiteral("Cutp,Cutp Float null");
    f << QStringLiteral("cuta,cuta float null");
    return f;
}

// The counterpart of Conscut by test in place of department. Its amount column is named cutamt,
// not cuta, so a statement written for one table does not run on the other.
QStringList declareTestCut() {
    QStringList f;
    f << QStringLiteral("CCode,CCode Char(10) null");
    f << QStringLiteral("Tcode,Tcode Char(10) null");
    f << QStringLiteral("Cutp,Cutp Float null");
    f << QStringLiteral("cutamt,cutamt float null");
    return f;
}

// A rate belongs to a test and a panel together; neither alone picks one row. No key is declared
// over the two, so a writer has to look for the pair first, or a second rate for it would stand
// beside the first.
QStringList declarePanelRate() {
    QStringList f;
    f << QStringLiteral("TCode,TCode Char(10) null");
    f << QStringLiteral("ptestCode,ptestCode Char(10) null");
    f << QStringLiteral("Panel,Panel Char(10) null");
    f << QStringLiteral("Rate,Rate Float null");
    f << QStringLiteral("descr,descr memo null");
    return f;
}

// Ten characters like PATIENT.pre, so an entry of this list fits the patient's row.
QStringList declarePrefixMas() {
    QStringList f;
    f << QStringLiteral("Code,Code Varchar(10) null");
    return f;
}

// VER is text, so two versions cannot be ordered by comparing the column: "10.0" comes before
// "9.0". The parts have to be compared as numbers.
QStringList declareVERTAB() {
    QStringList f;
    f << QStringLiteral("VER,VER VARCHAR(20) NULL");
    return f;
}

// One row for each point of a graph, with its units repeated in every row. No column gives the
// order of the points, so a reader has to sort by Xcord: a database promises no order without it.
QStringList declareLabGRAPH() {
    QStringList f;
    f << QStringLiteral("LabNo,LabNo char(10) null");
    f << QStringLiteral("tcode,tcode char(10) null");
    f << QStringLiteral("Xcord,Xcord float null");
    f << QStringLiteral("Xunit,Xunit varchar(20) null");
    f << QStringLiteral("Ycord,Ycord Float null");
    f << QStringLiteral("Yunit,Yunit varchar(20) null");
    f << QStringLiteral("tres,tres varchar(50) null");
    return f;
}

// Extra amounts of a booking, each under its own icode. Several rows can belong to one LabNo, so
// their amounts have to be summed, and the sum is Null when there is none.
QStringList declareLabExAmt() {
    QStringList f;
    f << QStringLiteral("LabNo,LabNo char(10) null");
    f << QStringLiteral("icode,icode char(10) null");
    f << QStringLiteral("Amt,Amt Float null");
    return f;
}

QStringList declareLABLEDGERS() {
    QStringList f;
    f << QStringLiteral("CODE,CODE CHAR(10) NULL");
    f << QStringLiteral("NAME,NAME VARCHAR(40) NULL");
    f << QStringLiteral("amt,amt float null");
    return f;
}

QStringList declarePrintset() {
    QStringList f;
    // printer2 comes before printer1. An insert without a column list would therefore swap the two
    // printers, so the names should be given.
    f << QStringLiteral("printer2,printer2 varchar(50) null");
    f << QStringLiteral("printer1,printer1 varchar(50) null");
    return f;
}

// A table of its own beside printset, whose name differs by one letter and whose columns are the
// same. A wrong letter in a statement still finds a table and columns that fit, so it would raise
// no error.
QStringList declarePrntset() {
    QStringList f;
    f << QStringLiteral("printer2,printer2 varchar(50) null");
    f << QStringLiteral("printer1,printer1 varchar(50) null");
    return f;
}

// The flags are whole numbers and the widths and margins floats, and each may be Null. A reader
// needs a default for those a saved row leaves open.
QStringList declareHistorypageset() {
    QStringList f;
    f << QStringLiteral("hdr,hdr memo null ");
    f << QStringLiteral("ftr,ftr memo null");
    f << QStringLiteral("lmargin,lmargin float null");
    f << QStringLiteral("tmargin,tmargin float null");
    f << QStringLiteral("namewidth,namewidth float null ");
    f << QStringLiteral("reswidth,reswidth float null");
    f << QStringLiteral("showlabno,showlabno integer null");
    f << QStringLiteral("horline,horline integer null");
    f << QStringLiteral("verline,verline integer null");
    return f;
}

// ccode is as wide as CONSMAST.code and dept as Dept.code, but both are varchar where the masters
// have char. On Oracle a comparison of the two counts the char column's filling blanks, so it
// needs a trim.
QStringList declareRefbycut() {
    QStringList f;
    f << QStringLiteral("ccode,ccode varchar(8) null ");
    f << QStringLiteral("dept,dept varchar(10) null");
    // A whole number, unlike the float cuts of Conscut and TestCut: 12.5 cannot be kept here.
    // perfbycut.cut is the same.
    f << QStringLiteral("cut,cut integer null");
    return f;
}

// The same layout as refbycut in a table of its own. A change of type or width should be made to
// both, since the same records routine is named as the writer of the two.
QStringList declarePerfbycut() {
    QStringList f;
    f << QStringLiteral("ccode,ccode varchar(8) null ");
    f << QStringLiteral("dept,dept varchar(10) null");
    f << QStringLiteral("cut,cut integer null");
    return f;
}

QStringList declareLabItemmast() {
    QStringList f;
    // A blank after the comma, here and on the next line: the definition starts with a space and
    // has to be trimmed before its first word is taken.
    f << QStringLiteral("code, code char(10) not null primary key");
    f << QStringLiteral("name, name varchar(50) null");
    f << QStringLiteral("grp,grp char(10) null");
    f << QStringLiteral("prate,prate float  null");
    // Two routines write this row, the master's editor and the stock postings of
    // LabConsumables.cpp. An editor that wrote back the balance it once read would undo the
    // postings made in the meantime, so it has to leave this column out of what it saves.
    f << QStringLiteral("balance,balance float  null");
    return f;
}

// LabItemmast.grp is char(10) like code here. No reference is declared, so the database lets a
// group go while items still name it.
QStringList declareLabItemgrp() {
    QStringList f;
    f << QStringLiteral("code, code char(10) not null primary key");
    f << QStringLiteral("name, name varchar(50) null");
    return f;
}

QStringList declareLabVendor() {
    QStringList f;
    f << QStringLiteral("code,code char(10) not null primary key");
    f << QStringLiteral("name,name char(100) null");
    f << QStringLiteral("addr1,addr1 varchar(50) null");
    f << QStringLiteral("addr2,addr2 varchar(50) null");
    f << QStringLiteral("addr3,addr3 varchar(50) null");
    f << QStringLiteral("addr4,addr4 varchar(50) null");
    f << QStringLiteral("telno1,telno1 char(20) null");
    f << QStringLiteral("telno2,telno2 char(20) null");
    f << QStringLiteral("cellno,cellno char(20) null");
    f << QStringLiteral("emailid,emailid char(50) null");
    return f;
}

// The head of a bill whose lines are in LabBilltr, joined by billno. The key is billno alone, not
// billno with tc, so one number cannot serve two kinds of bill.
QStringList declareLabBill() {
    QStringList f;
    f << QStringLiteral("billno,billno char(10) not null primary key");
    f << QStringLiteral("tc,tc  char(2) null");
    f << QStringLiteral("acode,acode char(10)null");
    f << QStringLiteral("vendorbillno,vendorbillno varchar(50) null");
    // Required, while the line's own bdate in LabBilltr may be Null. A report by date that reads
    // the lines alone would miss lines without one.
    f << QStringLiteral("bdate,bdate datetime not null");
    f << QStringLiteral("remks,remks memo null");
    return f;
}

// The lines repeat tc, acode and bdate of their bill, so a change to one of them has to be written
// to LabBill and to every line. A line has no number of its own; two equal lines of one bill
// cannot be told apart.
QStringList declareLabBilltr() {
    QStringList f;
    f << QStringLiteral("billno,billno char(10) null ");
    f << QStringLiteral("tc,tc char(2) not null");
    f << QStringLiteral("acode,acode char(10) null");
    f << QStringLiteral("icode,icode char(10) null");
    f << QStringLiteral("rate,rate float null");
    f << QStringLiteral("qty,qty  float null");
    f << QStringLiteral("discp,discp float null");
    f << QStringLiteral("amt,amt float null");
    f << QStringLiteral("RI,RI char(1) null");
    f << QStringLiteral("labno,labno char(10) null");
    // With labno this names the booked test a line belongs to, at the width of LabTest.tcode. Both
    // may be Null, so a line need not belong to a booking.
    f << QStringLiteral("labtestcode,labtestcode char(8) null");
    f << QStringLiteral("bdate,bdate datetime null");
    return f;
}

// The carried stock (core::StockMonths): keyed by icode, tc and mon once the
// schema step has run (EnsureStockMonths).
QStringList declareLabStockMonth() {
    QStringList f;
    // The three columns of the later key are declared not null from the start, since a primary key
    // cannot be made over columns that take Null. balance and linecount may be Null, so a sum over
    // them should allow for it.
    f << QStringLiteral("icode,icode char(10) not null");
    f << QStringLiteral("tc,tc char(2) not null");
    f << QStringLiteral("mon,mon integer not null");
    f << QStringLiteral("balance,balance float null");
    f << QStringLiteral("linecount,linecount integer null");
    return f;
}

// What a test uses: an item and its quantity. Test and item are both required, but the pair is not
// kept unique here, so an item entered twice for a test would be counted twice by a sum of qty.
QStringList declareLabItemTest() {
    QStringList f;
    f << QStringLiteral("tcode,tcode char(8) not null ");
    f << QStringLiteral("icode,icode char(10) not null");
    f << QStringLiteral("qty,qty float null");
    f << QStringLiteral("unit,unit char(10) null");
    return f;
}

// LogoSettings, LogoSettingsRcpt and LogoSettingsFooter have the same five columns in the same
// order, so one statement serves all three with the table's name put in. A column added to one has
// to be added to the others to keep it so.
QStringList declareLogoSettings() {
    QStringList f;
    f << QStringLiteral("lft,lft float null");
    f << QStringLiteral("ht,ht float null");
    f << QStringLiteral("wid,wid float null");
    f << QStringLiteral("tp,tp float null");
    f << QStringLiteral("flname,flname varchar(200) null");
    return f;
}

QStringList declareLogoSettingsRcpt() {
    QStringList f;
    f << QStringLiteral("lft,lft float null");
    f << QStringLiteral("ht,ht float null");
    f << QStringLiteral("wid,wid float null");
    f << QStringLiteral("tp,tp float null");
    f << QStringLiteral("flname,flname varchar(200) null");
    return f;
}

QStringList declareLogoSettingsFooter() {
    QStringList f;
    f << QStringLiteral("lft,lft float null");
    f << QStringLiteral("ht,ht float null");
    f << QStringLiteral("wid,wid float null");
    f << QStringLiteral("tp,tp float null");
    f << QStringLiteral("flname,flname varchar(200) null");
    return f;
}

QStringList declarePAYMENT() {
    QStringList f;
    // The receipt's number is the key, so one booking can have several payments, counted by sno.
    // The money received for a booking is found over all its rows and not in one.
    f << QStringLiteral("rectno,rectno char(10)  not null Primary Key");
    f << QStringLiteral("labno,labno char(10) NOT null  ");
    f << QStringLiteral("sno,sno int NOT null  ");
    f << QStringLiteral("paymode,paymode char(1) NOT null  ");
    f << QStringLiteral("chqno,chqno varchar(20)  null  ");
    f << QStringLiteral("bankname,bankname varchar(25)  null  ");
    f << QStringLiteral("pcode,pcode char(10)  null  ");
    f << QStringLiteral("username,username varchar(10) null");
    // A cancelled receipt can stay as a row with its mark, date, user and reason. A sum of amt has
    // to look at this column, or it would count the cancelled money as received.
    f << QStringLiteral("cancel,cancel char(1)  null  ");
    f << QStringLiteral("amt,amt float null");
    // The side of the payment. amt has to be read with it, so that money paid back is not added to
    // money received.
    f << QStringLiteral("drcr,drcr char(1) null   ");
    f << QStringLiteral("CancReason,CancReason Varchar(200) null");
    // Oracle takes this as a VARCHAR of 4,000 characters and the others as long text, so a text
    // meant for every database should stay within 4,000.
    f << (IsOracle() ? QStringLiteral("narr,narr VARCHAR(4000)  null  ")
                     : QStringLiteral("narr,narr memo  null  "));
    // Oracle has no DATETIME type, and its DATE keeps the time of day too; the same holds for
    // Bdate below.
    f << (IsOracle() ? QStringLiteral("chqdt,chqdt date  null   ")
                     : QStringLiteral("chqdt,chqdt datetime  null   "));
    f << (IsOracle() ? QStringLiteral("Bdate,Bdate date  null  ")
                     : QStringLiteral("Bdate,Bdate datetime  null  "));
    f << QStringLiteral("ORGBOOKAMT,ORGBOOKAMT float null ");
    f << QStringLiteral("canceldate,canceldate date null");
    f << QStringLiteral("canceluser,canceluser char(10) null");
    f << QStringLiteral("isUploaded,isUploaded integer null");
    return f;
}

QStringList declareSMS_Setting() {
    QStringList f;
    f << QStringLiteral("code,code memo null ");
    return f;
}

// The text is a memo here, without the 200 characters that limit SMSOutBoxNew and SMSHistory, and
// the number may have 20 characters in place of ten. A row moved from this table to those has to
// be checked for length.
QStringList declareSMSTAB() {
    QStringList f;
    f << QStringLiteral("code,code char(10) null");
    f << QStringLiteral("labno,labno char(10) null");
    f << QStringLiteral("mobile,mobile char(20) null");
    f << QStringLiteral("sms,sms memo null");
    f << QStringLiteral("sentdate,sentdate datetime null ");
    f << QStringLiteral("status,status char(1) null");
    return f;
}

// Testlibhead is as long as testlibHEAD.code and Dcode as Dept.code, but both are varchar where
// those are char. On Oracle the filling blanks of the char side have to be trimmed for the two to
// match.
QStringList declareLabTestLibApprovals() {
    QStringList f;
    f << QStringLiteral("Dcode,dcode varchar(10) Null");
    f << QStringLiteral("Testlibhead,TestLibHead varchar(10) null");
    f << QStringLiteral("isalltl,isalltl integer Null");
    f << QStringLiteral("username,Username varchar(255) null");
    return f;
}

// One booking can have several rows, for different users and test heads, so Labno alone does not
// find one request. Labno is varchar where LabM has char(10), and a join of the two needs a trim
// on Oracle.
QStringList declareLab_Approval_Request() {
    QStringList f;
    f << QStringLiteral("Labno,Labno varchar(10) null");
    f << QStringLiteral("ApprovalUser,ApprovalUser Varchar(255) null");
    f << QStringLiteral("Status,Status Char(1) null");
    f << QStringLiteral("AppReqd,AppReqd integer null");
    f << QStringLiteral("TestLibcode,TestLibcode varchar(10) null");
    // On Oracle DATE keeps the time of day as DATETIME does elsewhere, so requests of one day can
    // still be put in order.
    f << (IsOracle() ? QStringLiteral("Approval_date,Approval_date date null")
                     : QStringLiteral("Approval_date,Approval_date datetime null"));
    return f;
}

QStringList declareSMS_Details() {
    QStringList f;
    f << QStringLiteral("code,code char(50) null");
    f << QStringLiteral("rdate,rdate date null");
    return f;
}

QStringList declareSMS_URL() {
    QStringList f;
    f << QStringLiteral("serviceurl,serviceurl memo null");
    f << QStringLiteral("siteurl,siteurl memo null");
    return f;
}

// Lab_Approval_Request without its AppReqd and TestLibcode: a row here speaks of a whole booking
// and user, with no test head to tell rows apart. The status of one table is not carried to the
// other by the database.
QStringList declareLab_Approval_Selection_Details() {
    QStringList f;
    f << QStringLiteral("Labno,Labno varchar(10) null");
    f << QStringLiteral("ApprovalUser,ApprovalUser Varchar(255) null");
    f << QStringLiteral("Status,Status Char(1) null");
    f << (IsOracle() ? QStringLiteral("Approval_date,Approval_date date null")
                     : QStringLiteral("Approval_date,Approval_date datetime null"));
    return f;
}

// ApprovalUser is 255 characters wide as in the request tables, so a name chosen here fits them
// uncut. The names of USERROLE have ten at most.
QStringList declareLab_Approval_SelectedUsers() {
    QStringList f;
    f << QStringLiteral("ApprovalUser,ApprovalUser Varchar(255) null");
    f << QStringLiteral("description,description varchar(255) null");
    return f;
}

QStringList declareQV_OnlineUserAccount() {
    QStringList f;
    f << QStringLiteral("code,code varchar(10) null");
    f << QStringLiteral("dirname,dirname varchar(20) null");
    return f;
}

// The packages of the hospital product whose out-patient reports the web hides;
// as wide as that product's package codes.
QStringList declareHideReportPackage() {
    QStringList f;
    // The code is the whole row and no key. A writer has to look whether it is there already, and
    // showing a package again means deleting every row with its code.
    f << QStringLiteral("Code,Code varchar(20) null");
    return f;
}

QStringList declareLabTestGroups() {
    QStringList f;
    f << QStringLiteral("Code,Code char(10) not null");
    // No null or not null is written, here or in CreateDate, so the database's default applies;
    // MySQL and Oracle then allow Null. The same holds for the columns of LabTestGroupTR and
    // PrintLabel.
    f << QStringLiteral("Name,Name varchar(100) ");
    f << (IsSqlServer() ? QStringLiteral("CreateDate,CreateDate datetime")
                        : QStringLiteral("CreateDate,CreateDate date"));
    return f;
}

// The members of a group: gcode is as wide as LabTestGroups.Code. tname is a copy of the test's
// name, so renaming a test does not change what a group shows until its rows are written again.
QStringList declareLabTestGroupTR() {
    QStringList f;
    f << QStringLiteral("tcode,tcode char(20)");
    f << QStringLiteral("gcode,gcode char(10)");
    f << QStringLiteral("tname,tname varchar(100)");
    return f;
}

// The patient view offers name, ageSex, labdate, lgroup, ltype and paymentType under the names
// they have here, so that one label layout can read either. Renaming one of them means changing
// PatientViewStatement and replacing the views already made.
QStringList declarePrintLabel() {
    QStringList f;
    f << QStringLiteral("labno,labno char(10)");
    f << QStringLiteral("name,name varchar(200)");
    f << QStringLiteral("gcode,gcode varchar(10)");
    f << (IsSqlServer() ? QStringLiteral("pdate,pdate datetime")
                        : QStringLiteral("pdate,pdate date"));
    f << (IsSqlServer() ? QStringLiteral("labdate,labdate datetime")
                        : QStringLiteral("labdate,labdate date"));
    // Wider than LabM.TestNames, whose 250 characters the patient view passes on under this name,
    // so the booking's summary fits whole.
    f << QStringLiteral("lgroup,lgroup varchar(255)");
    f << QStringLiteral("ageSex, ageSex varchar(20)");
    // Three characters hold the view's IPD and OPD exactly. A longer type would need a wider
    // column here.
    f << QStringLiteral("ltype,ltype varchar(3)");
    f << QStringLiteral("isPrinted,isPrinted char(2)");
    f << QStringLiteral("type,type char(2)");
    f << QStringLiteral("paymentType,paymentType varchar(20)");
    return f;
}

// The code and name are as long as testlib's code and name, so a copied row fits. LastDate is a
// day without a time on MySQL, so tests used on the same day cannot be put in order by it there.
QStringList declareTop20TestCode() {
    QStringList f;
    f << QStringLiteral("TestCode,TestCode varchar(8) null");
    f << QStringLiteral("TestName,TestName varchar(40) null");
    f << QStringLiteral("LastDate,LastDate date null");
    return f;
}

// Each of the three columns is required, so an insert has to give them all. stringID is no key:
// nothing in the declaration stops two texts from having the same number.
QStringList declareSMSStrSetting() {
    QStringList f;
    f << QStringLiteral("stringID,StringID integer not null");
    f << QStringLiteral("SMSStr,SMSStr varchar(200) not null");
    f << QStringLiteral("IsChecked,IsChecked integer not null");
    return f;
}

QStringList declareSMSSetting() {
    QStringList f;
    f << QStringLiteral("SMSID,SMSID integer not null");
    f << QStringLiteral("SMSFor,SMSFor varchar(100) null");
    f << QStringLiteral("ISSendSMS,ISSendSMS integer null");
    // Two hundred characters, like SMSBody in SMSOutBoxNew and SMSHistory. A text whose
    // placeholders are replaced by longer values can pass that limit even when the text itself
    // fits.
    f << QStringLiteral("SMSText,SMSText varchar(200) null");
    return f;
}

QStringList declareSMSOutBoxNew() {
    QStringList f;
    f << QStringLiteral("Code,Code varchar(20) null");
    f << QStringLiteral("SMSBody,SMSBody varchar(200) null");
    // Ten characters, while PATIENT.mobile takes 20. A number with a country code or blanks in it
    // has to be brought to its ten digits before it is written, or the database cuts or refuses
    // it.
    f << QStringLiteral("MobNo,MobNo varchar(10) null");
    f << QStringLiteral("Labno,Labno varchar(20) null ");
    f << QStringLiteral("CreateDate,CreateDate date null");
    f << QStringLiteral("Status,Status integer null");
    return f;
}

// Has no column for the mobile number, unlike SMSOutBoxNew. Once a message stands here only, the
// number it went to has to be found through its Labno.
QStringList declareSMSHistory() {
    QStringList f;
    f << QStringLiteral("Code,Code varchar(20) null");
    f << QStringLiteral("SMSBody,SMSBody varchar(200) null");
    f << QStringLiteral("Labno,Labno varchar(20) null");
    f << QStringLiteral("CreateDate,CreateDate date null");
    f << QStringLiteral("SentDate,SentDate DAte null");
    f << QStringLiteral("SentResponse,SentResponse integer null");
    return f;
}

QStringList declareWhatsappMsgSetting() {
    QStringList f;
    f << QStringLiteral("isSend,isSend integer null");
    f << QStringLiteral("account,account varchar(20) null");
    // The service password is kept sealed, which needs more than 20 characters.
    f << QStringLiteral("pass,pass varchar(255) null");
    // Three switches stand in this row: isSend, and one each for the booking and the report
    // message. They are integers that may be Null, so a switch never set has to be read as off.
    f << QStringLiteral("isSendToBook,isSendToBook integer null");
    f << QStringLiteral("isSendToRep,isSendToRep integer null");
    f << QStringLiteral("testbookmsg,testbookmsg varchar(255) null");
    f << QStringLiteral("testrepmsg,testrepmsg varchar(255) null");
    f << QStringLiteral("mobprifix,mobprifix varchar(10) null");
    return f;
}

// The deleted bookings the portal may still hold, to be taken off it by the next
// upload; a row goes once the portal has taken the deletion. Its number is no
// booking's: it is the number a deleted booking had, which a new booking may hold.
QStringList declarePortalDeletions() {
    QStringList f;
    // The number is the key. When a new booking that took over a deleted number is deleted as well
    // before the upload, its row is already here, so a plain insert would be refused; the writer
    // has to allow for that.
    f << QStringLiteral("DeletedLabNo,DeletedLabNo char(10) not null primary key");
    f << QStringLiteral("deldate,deldate datetime null");
    return f;
}

// One address is the whole row, and no key or number tells rows apart. The declaration does not
// hold the table to a single row, so a save has to replace the old address and not add a second.
QStringList declareUPLOADWEBSERVICE() {
    QStringList f;
    f << QStringLiteral("URLUPLOAD,URLUPLOAD varchar(255) null");
    return f;
}

// The mark of each workstation connection's latest save (LostCommit.h): written by
// the save's own transaction, read when the answer to its commit was lost.
QStringList declareCorvantis_SaveMark() {
    QStringList f;
    // One row for each desk, so a new save writes over the mark of the one before. Only the latest
    // save can be looked up, which means the question after a lost answer has to be asked before
    // that desk saves again.
    f << QStringLiteral("desk,desk varchar(32) not null primary key");
    // Required, since a Null would equal nothing and the comparison after a lost commit could not
    // find its save.
    f << QStringLiteral("token,token varchar(32) not null");
    f << QStringLiteral("made,made datetime null");
    return f;
}

// Each booking's mark (BookingDoor.h): written by every writer of the booking's rows
// that enters the door on a server, so that a cluster certifies two writers of one
// booking on two nodes against each other. It goes with the booking.
QStringList declareCorvantis_BookingMark() {
    QStringList f;
    f << QStringLiteral("labno,labno char(10) not null primary key");
    // Required and 0 at first, so a row made from its number alone is ready to be counted up: a
    // Null would stay Null however often one was added.
    f << QStringLiteral("saves,saves bigint not null default 0");
    return f;
}

}  // namespace

// Answers 30 for spec1 to spec20 of testlib and 0, meaning no limit of this kind, for anything
// else. It does not ask for the database type: where the columns are VARCHAR(30) the answer agrees
// with their width, and where they are TEXT it is the only limit there is.
int ShortTextLength(const QString& table, const QString& column) {
    // The names are put together once, at the first call, and kept for later ones. They are in
    // capitals because the lookup below turns the column's name into capitals.
    static const QSet<QString> specimens = [] {
        QSet<QString> names;
        for (int i = 1; i <= kSpecimens; ++i) names.insert(QStringLiteral("SPEC%1").arg(i));
        return names;
    }();
    // The table's name goes through SchemaCatalogue::key, so the text it is compared with must
    // stay in the form that gives. The column is trimmed and put in capitals: " Spec7" is found,
    // "spec21" is not, and a name still in brackets or back-quotes gives 0.
    return SchemaCatalogue::key(table) == QLatin1String("TESTLIB") &&
                   specimens.contains(column.trimmed().toUpper())
               ? kSpecimenLength
               : 0;
}

// Names the columns in the spelling and order declareTestlib uses; another table gives an empty
// list. Like ShortTextLength it does not look at the database type, so a caller that means the
// TEXT columns of MariaDB has to ask for the type itself.
QStringList ShortTextsKeptLong(const QString& table) {
    QStringList columns;
    // The early return keeps the names from being given for another table that might have a column
    // called spec1.
    if (SchemaCatalogue::key(table) != QLatin1String("TESTLIB")) return columns;
    for (int i = 1; i <= kSpecimens; ++i) columns << QStringLiteral("spec%1").arg(i);
    return columns;
}

// The declarations suit the database type at the time of the call, since the choices inside them
// are made while the list is built. It must therefore be called with the type already known, and
// again after a change of database. The whole list is built at each call, so a caller that needs
// it more than once should keep it.
std::vector<TableDeclaration> PermanentTables() {
    // The local file reaches the counters table through its bracketed name,
    // since COUNTER is a reserved word there.
    const QString counter = IsAccess() ? QStringLiteral("[COUNTER]") : QStringLiteral("COUNTER");
    // A new table needs its declare function and a row here; without the row the function has no
    // effect. MasterTables refers to tables by these names, so a renamed one has to be changed
    // there too. None of the definitions above refers to another table, so their order is not
    // bound by foreign keys. The columns of COUNTERDETAIL come from CounterDetailDeclaration and
    // are not changed among the functions above.
    return {
        {QStringLiteral("testlibHEAD"), declareTestlibHEAD()},
        {QStringLiteral("LAB_Blood_Source"), declareLAB_Blood_Source()},
        {QStringLiteral("LAB_Sample_type"), declareLAB_Sample_type()},
        {QStringLiteral("LAB_Medicen_Group"), declareLAB_Medicen_Group()},
        {QStringLiteral("LAB_Medicen"), declareLAB_Medicen()},
        {QStringLiteral("LABCustomReportSetting"), declareLABCustomReportSetting()},
        {QStringLiteral("Menuitem"), declareMenuitem()},
        {QStringLiteral("Labemail"), declareLabemail()},
        {QStringLiteral("testlib"), declareTestlib()},
        {QStringLiteral("TESTLINT"), declareTESTLINT()},
        {QStringLiteral("CultureTest"), declareCultureTest()},
        {QStringLiteral("OrgIso"), declareOrgIso()},
        {QStringLiteral("Colonyct"), declareColonyct()},
        {QStringLiteral("LabTestCult"), declareLabTestCult()},
        {QStringLiteral("Corvantis_LabCounter"), declareCorvantis_LabCounter()},
        {QStringLiteral("AntiBiotics"), declareAntiBiotics()},
        {QStringLiteral("Testlibtr"), declareTestlibtr()},
        {QStringLiteral("Dept"), declareDept()},
        {QStringLiteral("QV_DigtSign"), declareQV_DigtSign()},
        {QStringLiteral("DTypMaster"), declareDTypMaster()},
        {QStringLiteral("PATIENT"), declarePATIENT()},
        {QStringLiteral("WebReportSettings"), declareWebReportSettings()},
        {QStringLiteral("NationMast"), declareNationMast()},
        {QStringLiteral("CONSMAST"), declareCONSMAST()},
        {QStringLiteral("LabM"), declareLabM()},
        {QStringLiteral("VODUR_Sample_type"), declareVODUR_Sample_type()},
        {QStringLiteral("VODUR_PrimSample_mast"), declareVODUR_PrimSample_mast()},
        {QStringLiteral("lab_samp_collect"), declareLab_samp_collect()},
        {QStringLiteral("COLLCENTRE"), declareCOLLCENTRE()},
        {QStringLiteral("lab_Sample_Coll_tstws"), declareLab_Sample_Coll_tstws()},
        {QStringLiteral("lab_Sample_Coll"), declareLab_Sample_Coll()},
        {QStringLiteral("Companysetting"), declareCompanysetting()},
        {counter, declareCOUNTER()},
        {QStringLiteral("COLLCENTRESETT"), declareCOLLCENTRESETT()},
        {QStringLiteral("LabTest"), declareLabTest()},
        {QStringLiteral("Sampleby"), declareSampleby()},
        {QStringLiteral("SPELLCHECK"), declareSPELLCHECK()},
        {QStringLiteral("systun"), declareSystun()},
        {QStringLiteral("RepoSettings"), declareRepoSettings()},
        {QStringLiteral("rformat"), declareRformat()},
        {QStringLiteral("BookSlipFormat"), declareBookSlipFormat()},
        {QStringLiteral("Dosformat"), declareDosformat()},
        {QStringLiteral("LabSlipDosformat"), declareLabSlipDosformat()},
        {QStringLiteral("panel"), declarePanel()},
        {QStringLiteral("Concauth"), declareConcauth()},
        {QStringLiteral("accounts"), declareAccounts()},
        {QStringLiteral("cCOUNTER"), declareCCOUNTER()},
        {QStringLiteral("minilabel"), declareMinilabel()},
        {QStringLiteral("labelmast"), declareLabelmast()},
        {QStringLiteral("labeltr"), declareLabeltr()},
        {QStringLiteral("masttab"), declareMasttab()},
        {QStringLiteral("tagmemo"), declareTagmemo()},
        {QStringLiteral("Gridvals"), declareGridvals()},
        {QStringLiteral("LabHead"), declareLabHead()},
        {QStringLiteral("USERROLE"), declareUSERROLE()},
        {QStringLiteral("USERPERM"), declareUSERPERM()},
        {QStringLiteral("PROMAST"), declarePROMAST()},
        {QStringLiteral("PROTR"), declarePROTR()},
        {QStringLiteral("Conscut"), declareConscut()},
        {QStringLiteral("TestCut"), declareTestCut()},
        {QStringLiteral("PanelRate"), declarePanelRate()},
        {QStringLiteral("PrefixMas"), declarePrefixMas()},
        {QStringLiteral("VERTAB"), declareVERTAB()},
        {QStringLiteral("LabGRAPH"), declareLabGRAPH()},
        {QStringLiteral("LabExAmt"), declareLabExAmt()},
        {QStringLiteral("LABLEDGERS"), declareLABLEDGERS()},
        {QStringLiteral("printset"), declarePrintset()},
        {QStringLiteral("prntset"), declarePrntset()},
        {QStringLiteral("historypageset"), declareHistorypageset()},
        {QStringLiteral("refbycut"), declareRefbycut()},
        {QStringLiteral("perfbycut"), declarePerfbycut()},
        {QStringLiteral("LabItemmast"), declareLabItemmast()},
        {QStringLiteral("LabItemgrp"), declareLabItemgrp()},
        {QStringLiteral("LabVendor"), declareLabVendor()},
        {QStringLiteral("LabBill"), declareLabBill()},
        {QStringLiteral("LabBilltr"), declareLabBilltr()},
        {QStringLiteral("LabItemTest"), declareLabItemTest()},
        {QStringLiteral("LogoSettings"), declareLogoSettings()},
        {QStringLiteral("LogoSettingsRcpt"), declareLogoSettingsRcpt()},
        {QStringLiteral("LogoSettingsFooter"), declareLogoSettingsFooter()},
        {QStringLiteral("PAYMENT"), declarePAYMENT()},
        {QStringLiteral("SMS_Setting"), declareSMS_Setting()},
        {QStringLiteral("SMSTAB"), declareSMSTAB()},
        {QStringLiteral("LabTestLibApprovals"), declareLabTestLibApprovals()},
        {QStringLiteral("Lab_Approval_Request"), declareLab_Approval_Request()},
        {QStringLiteral("SMS_Details"), declareSMS_Details()},
        {QStringLiteral("SMS_URL"), declareSMS_URL()},
        {QStringLiteral("Lab_Approval_Selection_Details"), declareLab_Approval_Selection_Details()},
        {QStringLiteral("Lab_Approval_SelectedUsers"), declareLab_Approval_SelectedUsers()},
        {QStringLiteral("QV_OnlineUserAccount"), declareQV_OnlineUserAccount()},
        {QStringLiteral("HideReportPackage"), declareHideReportPackage()},
        {QStringLiteral("LabTestGroups"), declareLabTestGroups()},
        {QStringLiteral("LabTestGroupTR"), declareLabTestGroupTR()},
        {QStringLiteral("PrintLabel"), declarePrintLabel()},
        {QStringLiteral("Top20TestCode"), declareTop20TestCode()},
        {QStringLiteral("SMSStrSetting"), declareSMSStrSetting()},
        {QStringLiteral("SMSSetting"), declareSMSSetting()},
        {QStringLiteral("SMSOutBoxNew"), declareSMSOutBoxNew()},
        {QStringLiteral("SMSHistory"), declareSMSHistory()},
        {QStringLiteral("whatsappMsgSetting"), declareWhatsappMsgSetting()},
        {QStringLiteral("UPLOADWEBSERVICE"), declareUPLOADWEBSERVICE()},
        {QStringLiteral("Corvantis_PortalDeletions"), declarePortalDeletions()},
        {QStringLiteral("COUNTERDETAIL"), CounterDetailDeclaration()},
        {QStringLiteral("HEADMAST"), declareHEADMAST()},
        {QStringLiteral("QV_PATNO_BILLHEAD"), declareQV_PATNO_BILLHEAD()},
        {QStringLiteral("BankSetting"), declareBankSetting()},
        {QStringLiteral("pageset"), declarePageset()},
        {QStringLiteral("billpos"), declareBillpos()},
        {QStringLiteral("LabStockMonth"), declareLabStockMonth()},
        {QStringLiteral("Corvantis_SaveMark"), declareCorvantis_SaveMark()},
        {QStringLiteral("Corvantis_BookingMark"), declareCorvantis_BookingMark()},
    };
}

}  // namespace core
