#pragma once

#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>

// The choice of a recipe.
class RecipeDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit RecipeDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

signals:
    void clicked(int recipeId);
};
