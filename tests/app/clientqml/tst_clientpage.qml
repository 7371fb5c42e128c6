import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4AppTest
import vl4QmlTest
import ClientFixture
import SignInFixture

// The guests screen over the real core of a demonstration point, signed in as its waiter, with an
// order of its own and three guests: the search, attaching and detaching through the real action,
// the details, the guest form through the real "create_client", the point's guest settings and a
// guest card read from a generated code image.
Item {
    id: window
    width: 375
    height: 812

    // The terminal's screen: at the interface scale 0.7 the same 375 × 812 pixels hold more.
    StackView {
        id: rootStack
        width: window.width
        height: window.height
        initialItem: Item {}
    }

    Component {
        id: pageComponent
        ClientPage {}
    }

    readonly property Item overlay: Overlay.overlay

    SignalSpy { id: spy }

    TestCase {
        id: testCase
        name: "ClientPage"
        when: windowShown

        property var page: null
        property string orderUuid: ""
        readonly property var guests: [
            { uuid: "guest-1", lastname: "Петрова", firstname: "Анна", patronymic: "Сергеевна",
              phone: "+79123456789", email: "anna@example.ru", card: "4601234567893" },
            { uuid: "guest-2", lastname: "Иванов", firstname: "Пётр", patronymic: "",
              phone: "+375291234567", email: "", card: "" },
            { uuid: "guest-3", lastname: "Сидоров", firstname: "Олег", patronymic: "Ильич",
              phone: "8 (912) 000-11-22", email: "oleg@example.ru", card: "777" }
        ]

        function sqlOk(statement, values) {
            const rows = TestCore.sql(statement, values || [])
            verify(rows.length === 0 || rows[0].error === undefined, statement + " → " + JSON.stringify(rows))
            return rows
        }

        function flowOk(name, args) {
            const answer = TestCore.dispatch(name, args || {})
            verify(answer.ok, name + " → " + JSON.stringify(answer))
            return answer
        }

        function find(name, root) {
            const item = findChild(root || page, name)
            verify(item !== null, "no " + name)
            return item
        }

        function overlayItems(name, root, out) {
            const item = root || window.overlay
            const found = out || []
            if (!item || !item.visible)
                return found
            if (item.objectName === name)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                overlayItems(name, item.children[i], found)
            return found
        }

        function rows() {
            const list = find("clientpage.clients_view")
            list.forceLayout()
            const shown = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row)
                    shown.push(row)
            }
            return shown
        }

        function rowOf(uuid) {
            const row = rows().find(function (r) { return r.uuid === uuid })
            verify(row !== undefined, "no row " + uuid)
            return row
        }

        function infoDialog() { return find("clientpage.info_dialog") }
        function createDialog() { return find("clientpage.create_dialog") }

        function field(name) {
            const place = find("createclient.field_" + name, createDialog().contentItem)
            verify(place.item !== null, "no field " + name)
            return place.item
        }

        // The order's guest is changed inside the action, before the action ends: the page takes
        // touches again only once it has.
        function waitForOrderGuest(uuid) {
            tryCompare(AppCore.clientPage, "orderClientUuid", uuid, 5000)
            tryCompare(AppCore.clientPage, "pageEnabled", true, 5000)
        }

        function orderClient() {
            return sqlOk("SELECT client_uuid FROM \"order\" WHERE uuid = ?", [orderUuid])[0].client_uuid || ""
        }

        function initTestCase() {
            flowOk("auth_qr", { "host_ip": "demodata" })
            sqlOk("UPDATE user_general SET access = ? WHERE id = 1", ["a".repeat(200)])
            flowOk("init_user_flow", { "code": "3582" })
            flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
            verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
            orderUuid = AppCore.qmlEnv.orderUuid
            let id = 1
            for (const g of guests)
                sqlOk("INSERT INTO client (id, uuid, is_active, is_male, lastname, firstname, patronymic, phone_number,"
                      + " email, card_number, comment, created_at, updated_at) VALUES (?,?,1,1,?,?,?,?,?,?,'',1,1)",
                      [id++, g.uuid, g.lastname, g.firstname, g.patronymic, g.phone, g.email, g.card])
        }

        function init() {
            GuestSettings.reset()
            page = pageComponent.createObject(window)
            rootStack.push(page, StackView.Immediate)
            tryCompare(page, "visible", true)
            tryVerify(function () { return page.pageModel.filterClientModel.rowCount() >= guests.length }, 5000)
            waitForRendering(page)
        }

        function cleanup() {
            for (const button of overlayItems("statusdialog.accept_button"))
                mouseClick(button)
            if (AppCore.clientPage.orderClientUuid !== "")
                AppCore.runAction("change_client_action", { "un_pin_client": true })
            waitForOrderGuest("")
            rootStack.pop(null, StackView.Immediate)
            page.destroy()
            page = null
            Theme.theme = "dark"
            DpiSettings.dpiScale = 1.0
            DpiSettings.dFontScale = 1.0
        }

        function test_a_search_data() {
            return [
                { tag: "last name, any case", term: "ПЕТРОВА", uuids: ["guest-1"] },
                { tag: "first and last name either way", term: "пётр иванов", uuids: ["guest-2"] },
                { tag: "phone, the term's marks dropped", term: "+7(912)345", uuids: ["guest-1"] },
                { tag: "e-mail", term: "example.ru", uuids: ["guest-1", "guest-3"] },
                { tag: "card numbers are not searched", term: "4601234567893", uuids: [] },
                { tag: "nothing found", term: "zzz", uuids: [] }
            ]
        }

        // Every change of the search text filters at once; the clear icon shows the whole list again.
        function test_a_search(data) {
            const input = find("menupage.search_input")
            input.text = data.term
            compare(rows().map(function (r) { return r.uuid }).sort(), data.uuids)
            mouseClick(findChild(input, "afterIcon"))
            compare(input.text, "")
            compare(rows().length, guests.length)
        }

        // A guest chosen from the list is the order's guest through the real action; the page stays,
        // the row offers "Открепить" and detaching frees the order again.
        function test_b_attachAndDetach() {
            spy.target = page
            spy.signalName = "clientSelected"
            spy.clear()
            const row = rowOf("guest-2")
            const select = find("client.select_button", row)
            compare(select.text, "Выбрать")
            mouseClick(select)
            waitForOrderGuest("guest-2")
            compare(spy.count, 1)
            compare(orderClient(), "guest-2")
            compare(rootStack.currentItem, page)
            compare(select.text, "Открепить")
            compare(find("client.select_button", rowOf("guest-1")).text, "Выбрать")
            mouseClick(select)
            waitForOrderGuest("")
            compare(orderClient(), "")
            compare(select.text, "Выбрать")
            compare(spy.count, 1, "detaching selects nobody")
        }

        // The details show the rows that hold a value; the buttons follow the order's guest while the
        // dialog stays open; "Редактировать" hands the guest to the form.
        function test_c_details() {
            mouseClick(find("client.details_button", rowOf("guest-2")))
            const d = infoDialog()
            tryCompare(d, "opened", true)
            const shown = []
            const repeater = find("clientinfo.rows", d.contentItem)
            for (let i = 0; i < repeater.count; ++i) {
                const block = repeater.itemAt(i)
                if (block.visible)
                    shown.push(block.modelData.key + "=" + block.modelData.value)
            }
            compare(shown, ["Фамилия Имя=Иванов Пётр", "Телефон=+375(29)123-45-67", "Пол=мужской"],
                    "no e-mail, card or birth date rows for a guest without them")
            const select = find("clientinfo.select_button", d.contentItem)
            const remove = find("clientinfo.remove_button", d.contentItem)
            verify(select.visible && !remove.visible)
            mouseClick(select)
            waitForOrderGuest("guest-2")
            compare(d.opened, true)
            tryCompare(select, "visible", false)
            compare(remove.visible, true)
            mouseClick(remove)
            waitForOrderGuest("")
            tryCompare(select, "visible", true)
            // While an action works the dialog takes no tap, as the page below it.
            page.pageModel.pageEnabled = false
            compare(d.enabled, false)
            page.pageModel.pageEnabled = true
            compare(d.enabled, true)

            mouseClick(find("clientinfo.edit_button", d.contentItem))
            tryCompare(d, "opened", false)
            const form = createDialog()
            tryCompare(form, "opened", true)
            compare(form.uuid, "guest-2")
            compare(find("header.title", form.contentItem).text, "Редактировать данные")
            compare(field("lastname").text, "Иванов")
            compare(field("phone_number").text, "+375(29)123-45-67")
            compare(field("date_birth").isBlank, true)
            mouseClick(find("header.back_button", form.contentItem))
            tryCompare(form, "opened", false)
        }

        function openNewGuestForm() {
            mouseClick(find("clientpage.new_button"))
            const form = createDialog()
            tryCompare(form, "opened", true)
            compare(find("header.title", form.contentItem).text, "Новый гость")
            return form
        }

        function typeDigits(input, digits) {
            input.textField.forceActiveFocus()
            for (const digit of digits)
                keyClick(digit)
        }

        // Names keep letters, digits, blanks, hyphens and apostrophes only, typed or pasted.
        function test_d_nameFilter_data() {
            return [
                { tag: "apostrophes, hyphen, blanks, digits", text: "Д'Артаньян-Ли’ 2", kept: "Д'Артаньян-Ли’ 2" },
                { tag: "marks go at once", text: "Анна!.,@#", kept: "Анна" },
                { tag: "ё and Latin", text: "Фёдор John", kept: "Фёдор John" }
            ]
        }

        function test_d_nameFilter(data) {
            openNewGuestForm()
            const name = field("firstname")
            compare(name.objectName, "createclientview.nameinput")
            name.text = data.text
            compare(name.text, data.kept)
        }

        // A new form: "+7" and no birth date count as nothing given; two wrong fields show both messages
        // after one tap, nothing is saved, and typing clears a message.
        function test_e_formChecks() {
            const form = openNewGuestForm()
            compare(field("phone_number").text, "+7")
            compare(find("createclient.programme_box", form.contentItem).currentIndex, 0)
            compare(find("createclient.male", form.contentItem).checked, true)
            spy.target = form
            spy.signalName = "saveClicked"
            spy.clear()

            field("phone_number").text = "+7912"
            field("email").text = "not-an-address"
            mouseClick(find("createclient.save_button", form.contentItem))
            compare(spy.count, 0)
            for (const name of ["phone_number", "email"]) {
                compare(field(name).isError, true, name)
                compare(findChild(field(name), "footer").text, "Введите корректное значение")
                verify(findChild(field(name), "footer").visible, name)
            }
            waitForRendering(form.contentItem)
            Screenshots.save(window, "form_errors")
            field("email").textField.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(field("email").isError, false)

            // The chosen gender stays chosen when touched again.
            const female = find("createclient.female", form.contentItem)
            mouseClick(female)
            mouseClick(female)
            verify(female.checked && !find("createclient.male", form.contentItem).checked)

            field("phone_number").text = "+7"
            field("email").text = ""
            field("lastname").text = "Новикова"
            mouseClick(find("createclient.save_button", form.contentItem))
            tryCompare(form, "opened", false, 5000)
            const saved = sqlOk("SELECT phone_number, email, date_birth, is_male, card_number FROM client"
                                + " WHERE lastname = 'Новикова'")
            compare(saved.length, 1)
            compare(saved[0].phone_number, "")
            compare(saved[0].date_birth, "")
            compare(Number(saved[0].is_male), 0)
            tryVerify(function () { return rows().some(function (r) { return r.fullname === "Новикова" }) }, 5000)
        }

        // A date typed just before "Сохранить" is the one saved, not the field's earlier date; a wrong
        // date stops the save with the field's message.
        function test_f_birthDateTypedBeforeSave_data() {
            return [
                { tag: "complete date", lastname: "Датова", digits: "14031990", saved: "1990-03-14" },
                { tag: "incomplete date", lastname: "Неполнова", digits: "1403", saved: undefined },
                { tag: "before 1900", lastname: "Староверова", digits: "01011899", saved: undefined }
            ]
        }

        function test_f_birthDateTypedBeforeSave(data) {
            const form = openNewGuestForm()
            spy.target = form
            spy.signalName = "saveClicked"
            spy.clear()
            field("lastname").text = data.lastname
            const date = field("date_birth")
            date.text = ""
            date.textField.cursorPosition = 0
            typeDigits(date, data.digits)
            mouseClick(find("createclient.save_button", form.contentItem))
            if (data.saved === undefined) {
                compare(date.isError, true)
                compare(findChild(date, "footer").text, "Введите корректное значение")
                compare(spy.count, 0)
                return
            }
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0].bornDate, data.saved)
            tryCompare(form, "opened", false, 5000)
            compare(sqlOk("SELECT date_birth FROM client WHERE lastname = ?", [data.lastname])[0].date_birth, data.saved)
        }

        // A phone that another guest has is refused by the flow: its message shows, the form stays
        // open with what was typed and takes touches again.
        function test_g_takenPhoneRefused() {
            const form = openNewGuestForm()
            field("firstname").text = "Анна"
            field("phone_number").text = "+79123456789"
            mouseClick(find("createclient.save_button", form.contentItem))
            tryVerify(function () { return overlayItems("statusdialog.title").length > 0 }, 5000)
            compare(overlayItems("statusdialog.title")[0].text, "Невозможно создать")
            verify(overlayItems("statusdialog.body")[0].text.indexOf("Данный номер телефона занят.") >= 0,
                   overlayItems("statusdialog.body")[0].text)
            compare(form.opened, true)
            tryCompare(form, "enabled", true)
            compare(field("firstname").text, "Анна")
            waitForRendering(window)
            Screenshots.save(window, "form_refused")
            mouseClick(overlayItems("statusdialog.accept_button")[0])
            tryVerify(function () { return overlayItems("statusdialog.title").length === 0 })
            compare(sqlOk("SELECT COUNT(*) AS n FROM client WHERE phone_number = '+79123456789'")[0].n, 1)
        }

        // An edit keeps the guest's uuid: the same record changes.
        function test_h_editSavesTheSameGuest() {
            mouseClick(find("client.details_button", rowOf("guest-3")))
            mouseClick(find("clientinfo.edit_button", infoDialog().contentItem))
            const form = createDialog()
            tryCompare(form, "opened", true)
            field("patronymic").text = "Игоревич"
            mouseClick(find("createclient.save_button", form.contentItem))
            tryCompare(form, "opened", false, 5000)
            const saved = sqlOk("SELECT patronymic FROM client WHERE uuid = 'guest-3'")
            compare(saved[0].patronymic, "Игоревич")
            compare(sqlOk("SELECT COUNT(*) AS n FROM client WHERE lastname = 'Сидоров'")[0].n, 1)
        }

        // The form follows the point's settings: their fields in their order with the required mark,
        // the flow's check of a required field, and the notice when no searchable field is shown.
        function test_i_settingsShapeTheForm() {
            GuestSettings.setFields([{ name: "phone_number" }, { name: "lastname", required: true },
                                     { name: "comment", visible: false }])
            const form = openNewGuestForm()
            const places = find("createclient.fields", form.contentItem)
            const shown = form.fieldItems().map(function (f) { return f.headerText })
            compare(shown, ["Телефон", "Фамилия*"])
            compare(find("createclient.comment", form.contentItem).visible, false)
            spy.target = form
            spy.signalName = "saveClicked"
            spy.clear()
            mouseClick(find("createclient.save_button", form.contentItem))
            compare(spy.count, 1)
            compare(Object.keys(spy.signalArguments[0][0]).sort(), ["comment", "lastname", "phone", "uuid"])
            tryVerify(function () { return overlayItems("statusdialog.body").length > 0 }, 5000)
            compare(overlayItems("statusdialog.body")[0].text, "Заполните обязательные поля: Фамилия")
            mouseClick(overlayItems("statusdialog.accept_button")[0])
            tryVerify(function () { return overlayItems("statusdialog.body").length === 0 })

            GuestSettings.setFields([{ name: "date_birth" }, { name: "is_male" }])
            compare(find("createclient.unavailable_label", form.contentItem).visible, true)
            compare(form.fieldItems().length, 0)
            compare(find("createclient.save_button", form.contentItem).enabled, false)
            waitForRendering(window)
            Screenshots.save(window, "form_unavailable")
        }

        // The scanner opens over the page; its back button runs nothing; a card read from a code image
        // attaches its guest.
        function test_j_cardScan() {
            const loader = find("clientpage.card_scanner")
            mouseClick(find("clientpage.scan_card_button"))
            tryCompare(loader, "status", Loader.Ready)
            mouseClick(find("scanner.back_button", loader.item))
            tryCompare(loader, "active", false)
            compare(page.pageModel.orderClientUuid, "")

            mouseClick(find("clientpage.scan_card_button"))
            tryCompare(loader, "status", Loader.Ready)
            const video = find("scanner.video", loader.item)
            video.visible = true
            waitForRendering(window)
            Screenshots.save(window, "card_scanner")
            verify(CodeFrames.push(video.videoSink, "4601234567893", "ean13"))
            tryCompare(loader, "active", false, 5000)
            waitForOrderGuest("guest-1")
        }

        // The header's back is the page's; leaving closes the open dialog, and the next visit's page
        // lists every guest whatever the last one searched for.
        function test_k_backAndLeaving() {
            spy.target = page
            spy.signalName = "backClicked"
            spy.clear()
            mouseClick(find("header.back_button"))
            compare(spy.count, 1)
            find("menupage.search_input").text = "Петрова"
            compare(rows().length, 1)
            mouseClick(find("client.details_button", rowOf("guest-1")))
            tryCompare(infoDialog(), "opened", true)
            rootStack.pop(StackView.Immediate)
            tryCompare(infoDialog(), "opened", false)
            page.destroy()
            page = pageComponent.createObject(window)
            rootStack.push(page, StackView.Immediate)
            tryCompare(page, "visible", true)
            compare(find("menupage.search_input").text, "")
            tryVerify(function () { return rows().length >= guests.length })
        }

        // A guest as the hub gives it, with what the form would not let the waiter type: written and
        // announced as the hub's feed writes it, then found by its e-mail.
        function storeGuest(n, values) {
            const body = { "uuid": "stored-" + n, "id": 100 + n, "is_active": 1, "is_male": 0,
                           "lastname": "Гостева", "firstname": "Вера", "patronymic": "",
                           "phone_number": "+7912000" + (1000 + n), "email": "stored" + n + "@example.ru",
                           "card_number": "55" + n, "date_birth": (1950 + n) + "-07-21", "comment": "",
                           "bonus_balance": 0, "created_at": "2024-05-01T10:00:00.000Z",
                           "updated_at": "2024-05-01T10:00:00.000Z" }
            for (const key in values)
                body[key] = values[key]
            const applied = TestCore.applyFromHub("client", body)
            verify(applied.ok, JSON.stringify(applied))
            const stored = storedRow(body.uuid)
            for (const key in body)
                verify(String(stored[key]) === String(body[key]), key + " stored as " + JSON.stringify(stored[key]))
            return stored
        }

        function storedRow(uuid) {
            const found = sqlOk("SELECT * FROM client WHERE uuid = ?", [uuid])
            compare(found.length, 1, uuid)
            return found[0]
        }

        // The flow's refusal, where it refuses, is the failure's message.
        function waitForSave(form) {
            tryVerify(function () { return !form.opened || overlayItems("statusdialog.body").length > 0 }, 5000)
            const refusal = overlayItems("statusdialog.body")
            verify(refusal.length === 0, refusal.length > 0 ? refusal[0].text : "")
            tryCompare(form, "opened", false, 5000)
        }

        function openStoredGuest(stored) {
            find("menupage.search_input").text = stored.email
            tryVerify(function () { return rows().some(function (r) { return r.uuid === stored.uuid }) }, 5000)
            mouseClick(find("client.details_button", rowOf(stored.uuid)))
            tryCompare(infoDialog(), "opened", true)
            mouseClick(find("clientinfo.edit_button", infoDialog().contentItem))
            tryCompare(infoDialog(), "visible", false)
            const form = createDialog()
            tryCompare(form, "opened", true)
            compare(form.uuid, stored.uuid)
            // The fields are laid out in the frame after the opening: taps go where they are drawn.
            waitForRendering(form.contentItem)
            return form
        }

        // The guest object's keys and the columns they are stored in.
        readonly property var guestColumns: ({ "lastname": "lastname", "firstname": "firstname",
                                               "patronymic": "patronymic", "phone": "phone_number",
                                               "email": "email", "bornDate": "date_birth",
                                               "cardNumber": "card_number", "comment": "comment" })

        readonly property string longComment: "Аллергия на орехи, просит столик у окна. ".repeat(30)

        function test_l_storedGuestSavedAsStored_data() {
            return [
                { tag: "untouched: comment of 1230 characters", guest: { "comment": longComment },
                  shot: "form_long_comment" },
                { tag: "untouched: Belarusian names with і and ў",
                  guest: { "lastname": "Іваноў", "firstname": "Міхаіл", "patronymic": "Уладзіміравіч" },
                  shot: "form_belarusian_names" },
                { tag: "untouched: Latin names with ü and ë", guest: { "lastname": "Müller", "firstname": "Zoë" } },
                { tag: "untouched: twelve-digit phone", guest: { "phone_number": "+442079460015" } },
                { tag: "untouched: thirteen-digit phone", guest: { "phone_number": "+3752912345678" } },
                { tag: "untouched: comment with CR LF, lone CR, U+2028 and no-break spaces",
                  guest: { "comment": "Без лука\r\nБез\u00a0чеснока\rСтол\u00a012\u2028у окна" } },
                { tag: "untouched: birth date stored with its time", guest: { "date_birth": "1990-03-14 00:00:00" } },
                { tag: "phone typed anew: Belarusian names and the long comment kept",
                  guest: { "lastname": "Іваноў", "firstname": "Міхаіл", "patronymic": "Уладзіміравіч",
                           "comment": longComment },
                  change: { key: "phone", typed: "79990001108", saved: "+79990001108" } },
                { tag: "phone typed anew: Latin names and the CR LF comment kept",
                  guest: { "lastname": "Müller", "firstname": "Zoë", "comment": "Без лука\r\nБез\u00a0чеснока\r" },
                  change: { key: "phone", typed: "79990001109", saved: "+79990001109" } },
                { tag: "e-mail typed anew: twelve-digit phone kept", guest: { "phone_number": "+442079460099" },
                  change: { key: "email", typed: "new10@example.ru", saved: "new10@example.ru" } }
            ]
        }

        // What the waiter leaves alone is saved as it was stored, in the object the form hands over
        // and in the guest's row; only the field he typed in and the time of the change differ.
        function test_l_storedGuestSavedAsStored(data) {
            const n = test_l_storedGuestSavedAsStored_data().findIndex(function (r) { return r.tag === data.tag })
            const stored = storeGuest(n, data.guest)
            const form = openStoredGuest(stored)
            for (const key of ["lastname", "firstname", "patronymic"])
                compare(field(key).text, stored[key], key + " shown whole")
            const comment = find("createclient.comment", form.contentItem)
            if (stored.comment.length > 1024)
                compare(comment.text, stored.comment, "the long comment shown whole")
            if (data.shot) {
                // The comment stands under the fields: the form is scrolled down to it, as the waiter would.
                let scroller = comment.parent
                while (scroller && scroller.contentY === undefined)
                    scroller = scroller.parent
                if (stored.comment !== "")
                    scroller.contentY = scroller.contentHeight - scroller.height
                waitForRendering(window)
                Screenshots.save(window, data.shot)
                scroller.contentY = 0
                waitForRendering(window)
            }
            const changedColumn = data.change ? guestColumns[data.change.key] : ""
            if (data.change) {
                const input = field(changedColumn)
                mouseClick(findChild(input, "afterIcon"))
                typeDigits(input, data.change.typed)
            }
            spy.target = form
            spy.signalName = "saveClicked"
            spy.clear()
            mouseClick(find("createclient.save_button", form.contentItem))
            compare(spy.count, 1, "the form refused to save")
            const sent = spy.signalArguments[0][0]
            for (const key in guestColumns) {
                const expected = data.change && key === data.change.key ? data.change.saved : stored[guestColumns[key]]
                verify(sent[key] === expected, key + " sent as " + JSON.stringify(sent[key])
                       + ", stored as " + JSON.stringify(expected))
            }
            compare(sent.isMale, false)
            compare(sent.discountId, 0)
            waitForSave(form)
            const saved = storedRow(stored.uuid)
            for (const column in stored) {
                if (column === "updated_at")
                    continue
                const expected = column === changedColumn ? data.change.saved : stored[column]
                verify(saved[column] === expected, column + " saved as " + JSON.stringify(saved[column])
                       + ", stored as " + JSON.stringify(expected))
            }
            verify(saved.updated_at !== stored.updated_at, "updated_at stays new")
        }

        // A form refused for a wrong value and left by its back button leaves no error on the guest
        // opened next, nor on the next new guest.
        function test_m_refusedFormLeavesNoError_data() {
            return [
                { tag: "wrong phone", field: "phone_number", text: "+7912" },
                { tag: "wrong e-mail", field: "email", text: "not-an-address" },
                { tag: "birth date before 1900", field: "date_birth", text: "01.01.1899" }
            ]
        }

        function test_m_refusedFormLeavesNoError(data) {
            const stored = storeGuest(20 + test_m_refusedFormLeavesNoError_data().findIndex(function (r) {
                return r.tag === data.tag }), {})
            let form = openNewGuestForm()
            field("lastname").text = "Отказова"
            field(data.field).text = data.text
            mouseClick(find("createclient.save_button", form.contentItem))
            compare(field(data.field).isError, true)
            verify(findChild(field(data.field), "footer").visible)
            mouseClick(find("header.back_button", form.contentItem))
            tryCompare(form, "opened", false)

            form = openStoredGuest(stored)
            for (const name of ["phone_number", "email", "date_birth"]) {
                compare(field(name).isError, false, name + " of the stored guest")
                compare(findChild(field(name), "footer").visible, false, name + " of the stored guest")
            }
            mouseClick(find("header.back_button", form.contentItem))
            tryCompare(form, "opened", false)
            find("menupage.search_input").text = ""
            openNewGuestForm()
            compare(field(data.field).isError, false, "the next new guest")
        }

        // A date typed for a new guest and left before the typing paused is judged for nobody: the
        // stored guest opened next, who has no birth date, shows no red frame once the pause is over.
        function test_m_typedDateLeftBeforeItsPause() {
            const stored = storeGuest(25, { "date_birth": "" })
            const form = openNewGuestForm()
            const typed = field("date_birth")
            typed.text = ""
            typed.textField.cursorPosition = 0
            typeDigits(typed, "1203")
            mouseClick(find("header.back_button", form.contentItem))
            tryCompare(form, "opened", false)
            openStoredGuest(stored)
            const date = field("date_birth")
            verify(date.isBlank, "the stored guest has no birth date")
            compare(date.editPending, false, "the typing for the new guest is not judged here")
            // The kit judges a typed date once the typing has paused for half a second.
            wait(700)
            compare(date.isError, false, "no red frame on the stored guest")
        }

        // What the waiter types into a name is still filtered, beside a stored name too.
        function test_n_typedNameFiltered_data() {
            return [
                { tag: "new guest: Anna! typed", guest: null, typed: "Anna!", saved: "Anna" },
                { tag: "stored Zoë: ' Anna!' typed after it", guest: { "firstname": "Zoë" }, typed: " Anna!",
                  saved: "Zoë Anna" }
            ]
        }

        function test_n_typedNameFiltered(data) {
            let form
            let uuid = ""
            if (data.guest) {
                const stored = storeGuest(30 + test_n_typedNameFiltered_data().findIndex(function (r) {
                    return r.tag === data.tag }), data.guest)
                uuid = stored.uuid
                form = openStoredGuest(stored)
            } else {
                form = openNewGuestForm()
                field("lastname").text = "Фильтрова"
            }
            const name = field("firstname")
            name.textField.forceActiveFocus()
            name.textField.cursorPosition = name.text.length
            for (const character of data.typed)
                keyClick(character)
            compare(name.text, data.saved)
            spy.target = form
            spy.signalName = "saveClicked"
            spy.clear()
            mouseClick(find("createclient.save_button", form.contentItem))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0].firstname, data.saved)
            waitForSave(form)
            const saved = uuid !== "" ? storedRow(uuid)
                                      : sqlOk("SELECT firstname FROM client WHERE lastname = 'Фильтрова'")[0]
            compare(saved.firstname, data.saved)
        }

        // The comment's limit is raised only for the opening of a longer stored comment: a new guest's
        // comment refuses 1025 characters whatever was shown before.
        function test_o_newCommentLimit_data() {
            return [
                { tag: "first new guest", before: false },
                { tag: "after a stored comment of 1230 characters", before: true }
            ]
        }

        function test_o_newCommentLimit(data) {
            if (data.before) {
                const form = openStoredGuest(storeGuest(40, { "comment": longComment }))
                mouseClick(find("header.back_button", form.contentItem))
                tryCompare(form, "opened", false)
            }
            const form = openNewGuestForm()
            const comment = find("createclient.comment", form.contentItem)
            compare(comment.text, "")
            comment.text = "к".repeat(1025)
            compare(comment.text, "", "1025 characters refused")
            comment.text = "к".repeat(1024)
            compare(comment.text.length, 1024)
        }

        // The Flickable around the form's fields.
        function formScroller(form) {
            let scroller = find("createclient.comment", form.contentItem).parent
            while (scroller && scroller.contentY === undefined)
                scroller = scroller.parent
            verify(scroller, "the form has no scroller")
            return scroller
        }

        // The waiter drags the form up until its comment shows, as far as it goes.
        function scrollFormToItsEnd(form) {
            const scroller = formScroller(form)
            waitForRendering(form.contentItem)
            verify(scroller.contentHeight > scroller.height, "the form does not scroll at this size")
            for (let drags = 0; drags < 5 && !scroller.atYEnd; ++drags) {
                mouseDrag(scroller, scroller.width / 2, scroller.height - 20, 0, -(scroller.height - 40))
                tryVerify(function () { return !scroller.moving }, 5000)
            }
            verify(scroller.atYEnd, "the form scrolled to its end")
        }

        function test_p_formOpensAtItsTop_data() {
            return [
                { tag: "guard: a new guest's form opened the first time", first: "", then: "new",
                  shot: "form_top_first" },
                { tag: "an edit scrolled to its end, then a new guest", first: "edit", then: "new",
                  shot: "form_top_new_after_edit" },
                { tag: "a new guest scrolled to its end, then an edit", first: "new", then: "edit",
                  shot: "form_top_edit_after_new" },
                { tag: "an edit scrolled to its end, then another guest's edit", first: "edit", then: "other",
                  shot: "form_top_other_edit" },
                { tag: "a new guest scrolled to its end and refused, then a new guest", first: "new", refused: true,
                  then: "new", shot: "form_top_after_refusal" }
            ]
        }

        // Every opening of the form shows its top, the names first, however far the last opening was scrolled.
        function test_p_formOpensAtItsTop(data) {
            const n = 50 + 2 * test_p_formOpensAtItsTop_data().findIndex(function (r) { return r.tag === data.tag })
            const open = function (how) {
                return how === "new" ? openNewGuestForm() : openStoredGuest(storeGuest(how === "edit" ? n : n + 1, {}))
            }
            if (data.first !== "") {
                const left = open(data.first)
                scrollFormToItsEnd(left)
                if (data.refused) {
                    field("email").text = "not-an-address"
                    mouseClick(find("createclient.save_button", left.contentItem))
                    compare(field("email").isError, true)
                    compare(left.opened, true, "a refused form stays open")
                }
                mouseClick(find("header.back_button", left.contentItem))
                tryCompare(left, "opened", false)
            }
            const form = open(data.then)
            const scroller = formScroller(form)
            waitForRendering(form.contentItem)
            Screenshots.save(window, data.shot)
            compare(scroller.contentY, scroller.originY, "the form at its top")
            for (const key of ["lastname", "firstname", "patronymic"]) {
                const name = field(key)
                const top = name.mapToItem(scroller, 0, 0).y
                verify(top >= 0 && top + name.height <= scroller.height,
                       name.headerText + " at " + top + " of the form's " + scroller.height + " shown")
            }
        }

        readonly property var looks: [
            { name: "dark_s10", theme: "dark", scale: 1.0, font: 1.0 },
            { name: "light_s10", theme: "light", scale: 1.0, font: 1.0 },
            { name: "dark_s07", theme: "dark", scale: 0.7, font: 1.0 },
            { name: "light_s07", theme: "light", scale: 0.7, font: 1.0 },
            { name: "dark_f13", theme: "dark", scale: 1.0, font: 1.3 },
            { name: "light_f13", theme: "light", scale: 1.0, font: 1.3 }
        ]

        function shoot(name) {
            waitForRendering(window)
            verify(Screenshots.save(window, name) !== "", name)
        }

        // The list with the order's guest, the details and the filled form, in every look.
        function test_z_looks() {
            AppCore.runAction("change_client_action", { "client_uuid": "guest-1" })
            waitForOrderGuest("guest-1")
            for (const look of looks) {
                Theme.theme = look.theme
                DpiSettings.dpiScale = look.scale
                DpiSettings.dFontScale = look.font
                shoot("list_" + look.name)
                mouseClick(find("client.details_button", rowOf("guest-1")))
                tryCompare(infoDialog(), "opened", true)
                shoot("details_" + look.name)
                mouseClick(find("clientinfo.edit_button", infoDialog().contentItem))
                tryCompare(createDialog(), "opened", true)
                shoot("form_" + look.name)
                createDialog().close()
                tryCompare(createDialog(), "visible", false)
            }
        }
    }
}
