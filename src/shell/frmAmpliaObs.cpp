/*
 * Builds a fixed-size viewer for the text the caller has left in Rotinas::wc_texto_ampliado. The
 * constructor copies that text once, so it must be set before the dialog is created; later changes
 * to it do not show. Positions and sizes are given in twips and converted to pixels.
 */
#include "frmAmpliaObs.h"

#include "common/rotinas.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/picturebutton.h"

#include <QPlainTextEdit>
#include <QStyle>

using widgets::twipsToPixels;

frmAmpliaObs::frmAmpliaObs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAmpliaObs"));
    setWindowTitle(QStringLiteral("Observações"));
    // The flags replace the default set, so the title bar has a close button but none to minimise
    // or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    setFixedSize(twipsToPixels(7905), twipsToPixels(7515));

    txtObs = new QPlainTextEdit(this);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    txtObs->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(7635),
                        twipsToPixels(6435));
    txtObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObs->setReadOnly(true);
    // Locked, not disabled: the text can still be selected and copied.
    txtObs->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *cmdCancela = new widgets::PictureButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                                  QStringLiteral("Fechar"), this);
    cmdCancela->setObjectName(QStringLiteral("cmdCancela"));
    cmdCancela->setGeometry(twipsToPixels(6900), twipsToPixels(6600), twipsToPixels(855),
                            twipsToPixels(855));
    // Escape and the title bar's close button also end in reject, so the result is the same.
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);

    // Texts typed in the old forms end their lines with CR LF.
    QString texto = Rotinas::wc_texto_ampliado;
    // Only the local copy is changed; the shared text keeps its line ends.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtObs->setPlainText(texto);
    txtObs->setFocus();
}
