/*
 * Gives combo boxes an accessible interface of their own: install() registers a factory with
 * QAccessible, which calls it when an object needs an interface. The interface answers name and
 * value itself and leaves the remaining texts to QAccessibleWidget.
 */
#include "widgets/ComboBoxAccessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ComboBoxAccessibility {

namespace {

class LabelledComboBox : public QAccessibleWidget
{
public:
    explicit LabelledComboBox(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        switch (t) {
        case QAccessible::Name:
            if (!box->accessibleName().isEmpty())
                return box->accessibleName();
            return labelText(box);
        case QAccessible::Value:
            // An editable box reports what stands in its line edit, which need not be one of its
            // items.
            return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }

    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction())
            static_cast<QComboBox *>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    // The text of the label whose buddy the drop-down is, without its mnemonic and colon.
    static QString labelText(const QComboBox *box)
    {
        const QWidget *window = box->window();
        // Searches the whole window, since a buddy label need not share the box's parent;
        // "&Schuljahr:" yields "Schuljahr".
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() == box) {
                QString text = label->text();
                text.remove(QLatin1Char('&'));
                if (text.endsWith(QLatin1Char(':')))
                    text.chop(1);
                return text.trimmed();
            }
        return {};
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so
    // subclasses of QComboBox can match too; nullptr leaves the object to other factories.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new LabelledComboBox(static_cast<QComboBox *>(object));
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

} // namespace ComboBoxAccessibility
