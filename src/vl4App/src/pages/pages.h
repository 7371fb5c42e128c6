#pragma once

class AuthPage;
class ClientPage;
class DivideOrderPage;
class MenuPage;
class OrderPage;
class ShiftPage;

// The page controllers that UI actions may open dialogs on; the core owns them.
struct Pages
{
    AuthPage *authPage = nullptr;
    ShiftPage *shiftPage = nullptr;
    OrderPage *orderPage = nullptr;
    MenuPage *menuPage = nullptr;
    ClientPage *clientPage = nullptr;
    DivideOrderPage *divideOrderPage = nullptr;
};
