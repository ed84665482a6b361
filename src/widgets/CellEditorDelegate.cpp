/*
 * Builds cell editors through Qt's base delegate, caps line edits at the model's limit and
 * remembers the latest editor, so that a caller outside the grid can commit and close it.
 */
#include "widgets/CellEditorDelegate.h"

#include "data/StudentRowsModel.h"

#include <QLineEdit>

QWidget *CellEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (const int limit = index.data(StudentRowsModel::MaxLengthRole).toInt(); limit > 0)
            line->setMaxLength(limit);
    }
    m_editor = editor;
    return editor;
}

void CellEditorDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CellEditorDelegate::commitOpenEditor()
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    // Cleared before the signals, so that a second call made while they are handled finds no
    // editor and commits nothing twice.
    m_editor = nullptr;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
