import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

// The tiles of the menu page's grids and bill, as tables over their states.
Item {
    id: window
    width: 375
    height: 812

    Component { id: tapComponent; TapDelegate {} }
    Component { id: dxbxComponent; DxbxBadge {} }
    Component { id: oismComponent; OismBadge {} }
    Component { id: tagComponent; TagChip {} }
    Component { id: menuComponent; MenuDelegate {} }
    Component { id: categoryComponent; CategoryDelegate {} }
    Component { id: categoryV2Component; CategoryDelegateV2 {} }
    Component { id: promotionComponent; PromotionDelegate {} }
    Component { id: recipeRowComponent; RecipeDelegate {} }
    Component { id: receiptComponent; ReceiptItemDelegate {} }
    Component { id: causeComponent; CauseDelegate {} }
    Component { id: recipeDialogComponent; RecipeDialog {} }
    Component { id: menuViewComponent; MenuView {} }
    Component { id: categoryViewComponent; MenuCategoryView {} }

    ListModel { id: dishes }

    // Two sheets of tiles as the waiter sees them, 375 × 812 design units each.
    Rectangle {
        id: gridSheet
        visible: false
        z: 10
        width: DpiSettings.scaling(375)
        height: DpiSettings.scaling(812)
        color: Theme.colorBackgroundPrimary

        Flow {
            x: DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            width: parent.width - DpiSettings.scaling(16)
            spacing: DpiSettings.scaling(3)

            MenuDelegate {
                menuId: 1; name: "Борщ со сметаной и чесночными пампушками"; price: 35000; currency: "₽"; image: ""; icon: ""
                iconColor: "#F36E0E"; isStopped: false; isFavorite: true; count: 0; measurement: "шт"; isBulk: false
                isMod: false; saleSpecification: "simple"; paymentObjectCode: 1; description: ""; compound: ""
                allergens: ""; kilocalories: ""; protein: ""; fat: ""; carbohydrate: ""; countRecipe: 1
                isFreePrice: false; isKeg: false; isMark: false; isStrongAlcohol: false; kegQuatity: 0; kegUsedQuatity: 0
                enabledFavoriteButton: true; nameLineCount: 2
                width: DpiSettings.scaling(116); height: DpiSettings.scaling(160)
            }
            MenuDelegate {
                menuId: 2; name: "Пиво светлое"; price: 25000; currency: "₽"; image: ""; icon: ""
                iconColor: "#F36E0E"; isStopped: true; isFavorite: false; count: 0; measurement: "л"; isBulk: false
                isMod: false; saleSpecification: "keg_alcohol"; paymentObjectCode: 1; description: ""; compound: ""
                allergens: ""; kilocalories: ""; protein: ""; fat: ""; carbohydrate: ""; countRecipe: 1
                isFreePrice: false; isKeg: true; isMark: false; isStrongAlcohol: false; kegQuatity: 0; kegUsedQuatity: 0
                enabledFavoriteButton: true; nameLineCount: 2
                width: DpiSettings.scaling(116); height: DpiSettings.scaling(160)
            }
            CategoryDelegate {
                menuId: 3; name: "Горячие блюда"; icon: ""; iconColor: ""; backgroundColor: ""; nameLineCount: 2
                width: DpiSettings.scaling(117); height: DpiSettings.scaling(161)
            }
            TapDelegate { isHoreca: false; kegUuid: "k1"; markcode: ""; markcodeDescription: ""; markcodeStatus: ""; price: 30000; quantity: 50; rottedAt: 0; tapName: "Кран 1"; usedQuantity: 0 }
            TapDelegate { isHoreca: false; kegUuid: "k2"; markcode: ""; markcodeDescription: ""; markcodeStatus: ""; price: 30000; quantity: 50; rottedAt: 0; tapName: "Кран 2"; usedQuantity: 16.5 }
            TapDelegate { isHoreca: false; kegUuid: "k3"; markcode: ""; markcodeDescription: ""; markcodeStatus: ""; price: 30000; quantity: 50; rottedAt: 0; tapName: "Кран с длинным названием"; usedQuantity: 30 }
            TapDelegate { isHoreca: false; kegUuid: "k4"; markcode: ""; markcodeDescription: ""; markcodeStatus: ""; price: 30000; quantity: 50; rottedAt: 0; tapName: "Кран 4"; usedQuantity: 45 }
            PromotionDelegate {
                available: true; currency: "₽"; width: DpiSettings.scaling(116)
                menu: ({ "id": 1, "name": "Морс клюквенный домашний", "price": 20050, "percent": 1500, "sum": 0, "isStopped": false })
            }
            PromotionDelegate {
                available: true; currency: "₽"; width: DpiSettings.scaling(116)
                menu: ({ "id": 2, "name": "Десерт", "price": 0, "percent": 0, "sum": 0, "isStopped": false })
            }
            PromotionDelegate {
                available: true; currency: "₽"; width: DpiSettings.scaling(116)
                menu: ({ "id": 3, "name": "Кофе", "price": 15000, "percent": 0, "sum": 0, "isStopped": true })
            }
            CategoryDelegateV2 { name: "Бар"; isCurrent: true }
            CategoryDelegateV2 { name: "Кухня"; iconColor: "#009CF3"; backgroundColor: "#D6ECF8" }
        }
    }

    Rectangle {
        id: billSheet
        visible: false
        z: 10
        width: DpiSettings.scaling(375)
        height: DpiSettings.scaling(812)
        color: Theme.colorBackgroundMain

        Column {
            x: DpiSettings.scaling(8)
            y: DpiSettings.scaling(8)
            width: parent.width - DpiSettings.scaling(16)
            spacing: DpiSettings.scaling(2)

            Repeater {
                model: [
                    { "name": "Пицца Маргарита", "recipeName": "30 см", "quantity": 2, "total": 90000, "discount": 0,
                      "comment": "Без лука", "isGroupedItems": true },
                    { "name": "Виски", "rrStatus": "success", "oismStatus": "success", "isStrongAlcohol": true,
                      "egaisStatus": "blocked", "isGroupedItems": false, "quantity": 1, "total": 120000, "discount": 5000 },
                    { "name": "Бургер с очень длинным названием, которое не помещается в одну строку", "isHaveMod": true,
                      "receiptItemRecipeChangeArray": [{ "recipeName": "Сыр", "quantity": 2, "isRemoved": false },
                                                       { "recipeName": "Лук", "quantity": 1, "isRemoved": true }],
                      "quantity": 1, "total": 41000, "isGroupedItems": true, "isStopped": true },
                    { "name": "Сыр весовой", "isIndividualItem": true, "quantity": 0.35, "measurement": "кг",
                      "total": 28000, "tspiotStatus": "pending", "isGroupedItems": true }
                ]

                ReceiptItemDelegate {
                    required property var modelData
                    width: parent.width
                    uuid: "u"; uuidsArray: ["u"]; name: modelData.name; recipeName: modelData.recipeName || ""
                    recipeId: 0; recipePrice: 0; menuId: 1; menuPrice: 0; minimumPrice: 0
                    quantity: modelData.quantity; measurement: modelData.measurement || "шт"; total: modelData.total
                    discountReceipt: 0; discount: modelData.discount || 0; maxDiscountPercent: 0
                    comment: modelData.comment || ""; isHaveMod: !!modelData.isHaveMod
                    receiptItemRecipeChangeArray: modelData.receiptItemRecipeChangeArray || []; tags: []
                    markcode: ""; rrStatus: modelData.rrStatus || ""; tspiotStatus: modelData.tspiotStatus || ""
                    lmchzStatus: ""; oismStatus: modelData.oismStatus || ""; isHoreca: false
                    isStrongAlcohol: !!modelData.isStrongAlcohol; egaisStatus: modelData.egaisStatus || ""
                    isIndividualItem: !!modelData.isIndividualItem; isStopped: !!modelData.isStopped
                    countReadyItems: 0; countPreparingItems: 0; countPendingItems: 0; image: ""; isFreePrice: false
                    isMod: false; isBulk: false; isKeg: false; isMark: false; menuHaveDiscount: false; allergens: ""
                    carbohydrate: ""; composition: ""; createdAt: 0; description: ""; discountBasePercent: 0
                    discountBaseSum: 0; egaisDescription: ""; fat: ""; iconColor: ""; iconName: ""; inWork: false
                    isLightAlcohol: false; kilocalories: ""; lmchzDescription: ""; oismDescription: ""; price: 0
                    protein: ""; rrDescription: ""; saleSpecification: "simple"; status: ""; totalDiscountReceipt: 0
                    totalItems: 1; currency: "₽"; isGroupedItems: modelData.isGroupedItems; visibleRecipeChanges: true
                }
            }

            Flow {
                width: parent.width
                spacing: DpiSettings.scaling(8)
                TagChip { isSelected: true; name: "Без лука" }
                TagChip { isSelected: false; name: "Острое" }
                TagChip { isSelected: false; name: "Подать позже"; enabled: false }
                DxbxBadge { beforeText: "ЕГАИС: "; status: "success" }
                DxbxBadge { beforeText: "ЕГАИС: "; status: "error" }
                OismBadge { beforeText: "ОИСМ: "; status: "decision" }
            }

            RecipeDelegate {
                width: parent.width; type: "add"; name: "Сыр пармезан"; image: ""; icon: ""; priceText: "+50,00 ₽"
                isRequired: false; isMultiple: true; maxStep: 3; minStep: 0; model: ({}); isCheckedState: true; quantityState: 2
            }
            RecipeDelegate {
                width: parent.width; type: "change"; name: "Соус барбекю вместо кетчупа"; image: ""; icon: ""; priceText: ""
                isRequired: true; isMultiple: false; maxStep: 1; minStep: 0; model: ({}); isCheckedState: false; quantityState: 0
            }
            RecipeDelegate {
                width: parent.width; type: "remove"; name: "Лук"; image: ""; icon: ""; priceText: ""
                isRequired: false; isMultiple: false; maxStep: 1; minStep: 0; model: ({}); isCheckedState: false; quantityState: 0
            }
            CauseDelegate { width: parent.width; nameRole: "Гость передумал"; uuidRole: "c1" }
        }
    }
    ListModel { id: categories }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "MenuEntities"
        when: windowShown

        function make(component, props) {
            const item = createTemporaryObject(component, window, props)
            verify(item !== null, "the tile was not created")
            return item
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { "target": target, "signalName": signalName })
        }

        function find(item, name) {
            const child = findChild(item, name)
            verify(child !== null, "no " + name)
            return child
        }

        // Parts a tile rarely shows are made only when they show.
        function shown(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible
        }

        function keg(quantity, used) {
            return {
                "isHoreca": false, "kegUuid": "keg-1", "markcode": "", "markcodeDescription": "",
                "markcodeStatus": "", "price": 30000, "quantity": quantity, "rottedAt": 0,
                "tapName": "Кран 1", "usedQuantity": used
            }
        }

        function test_tapPictureFollowsTheShareLeft_data() {
            return [
                { tag: "untouched keg is full", quantity: 50, used: 0, picture: "keg-full", left: "50.0" },
                { tag: "66 % left is orange", quantity: 50, used: 17, picture: "keg-orange", left: "33.0" },
                { tag: "67 % left is green", quantity: 50, used: 16.5, picture: "keg-green", left: "33.5" },
                { tag: "two thirds left is green", quantity: 30, used: 10, picture: "keg-green", left: "20.0" },
                { tag: "33 % left is red", quantity: 50, used: 33.5, picture: "keg-red", left: "16.5" },
                { tag: "a sip left is red", quantity: 50, used: 49.96, picture: "keg-red", left: "0.0" },
                { tag: "nothing left is empty", quantity: 50, used: 50, picture: "keg-empty", left: "0.0" },
                { tag: "rounded to one decimal", quantity: 20, used: 7.54, picture: "keg-orange", left: "12.5" }
            ]
        }

        function test_tapPictureFollowsTheShareLeft(data) {
            const tile = make(tapComponent, keg(data.quantity, data.used))
            compare(String(find(tile, "tap.keg_image").source), "qrc:/icons/" + data.picture + ".svg")
            compare(find(tile, "tap.remaining_label").text, data.left)
            compare(find(tile, "tap.name_label").text, "Кран 1")
        }

        function test_tapTouchReportsOnceAndKeepsFocus() {
            const tile = make(tapComponent, keg(50, 10))
            const selected = spy(tile, "selectClicked")
            mouseClick(tile)
            compare(selected.count, 1)
            verify(find(tile, "tap.touch_area").activeFocus)
        }

        function test_checkBadgesMapStatusWords_data() {
            return [
                { tag: "egais success", kind: "dxbx", status: "success", text: "ЕГАИС: Успешно", type: "secondary" },
                { tag: "egais error is orange", kind: "dxbx", status: "error", text: "ЕГАИС: Ошибка", type: "warning" },
                { tag: "egais blocked", kind: "dxbx", status: "blocked", text: "ЕГАИС: Продажа заблокирована", type: "attention" },
                { tag: "egais pending", kind: "dxbx", status: "pending", text: "ЕГАИС: Ожидает проверки", type: "warning" },
                { tag: "egais empty", kind: "dxbx", status: "", text: "ЕГАИС: Неизвестный статус", type: "attention" },
                { tag: "egais decision unknown", kind: "dxbx", status: "decision", text: "ЕГАИС: Неизвестный статус", type: "attention" },
                { tag: "egais letter case", kind: "dxbx", status: "Success", text: "ЕГАИС: Неизвестный статус", type: "attention" },
                { tag: "oism success", kind: "oism", status: "success", text: "ОИСМ: M+", type: "secondary" },
                { tag: "oism error is red", kind: "oism", status: "error", text: "ОИСМ: Ошибка", type: "attention" },
                { tag: "oism blocked", kind: "oism", status: "blocked", text: "ОИСМ: M-", type: "attention" },
                { tag: "oism decision", kind: "oism", status: "decision", text: "ОИСМ: M", type: "warning" },
                { tag: "oism pending", kind: "oism", status: "pending", text: "ОИСМ: Ожидает проверки", type: "warning" },
                { tag: "oism pending_scan unknown", kind: "oism", status: "pending_scan", text: "ОИСМ: unknown", type: "attention" },
                { tag: "oism cancel unknown", kind: "oism", status: "cancel", text: "ОИСМ: unknown", type: "attention" }
            ]
        }

        function test_checkBadgesMapStatusWords(data) {
            const prefix = data.kind === "dxbx" ? "ЕГАИС: " : "ОИСМ: "
            const badge = make(data.kind === "dxbx" ? dxbxComponent : oismComponent,
                               { "beforeText": prefix, "status": data.status })
            compare(badge.text, data.text)
            compare(badge.type, data.type)
            compare(badge.height, DpiSettings.scaling(16))
        }

        function test_tagChipShowsItsGivenState() {
            const chip = make(tagComponent, { "isSelected": false, "name": "Без лука" })
            const clicked = spy(chip, "clicked")
            const plainWidth = chip.width
            verify(!find(chip, "tagchip.check").visible)
            compare(chip.color, Qt.rgba(0, 0, 0, 0))

            mouseClick(chip)
            compare(clicked.count, 1)
            compare(chip.isSelected, false)

            chip.isSelected = true
            verify(find(chip, "tagchip.check").visible)
            compare(chip.color, Theme.colorBrand)
            compare(find(chip, "tagchip.name").color, Theme.colorTextButton)
            tryVerify(function () { return Math.abs(chip.width - plainWidth - DpiSettings.scaling(16 + 6)) < 0.5 })

            chip.enabled = false
            compare(chip.opacity, 0.5)
            mouseClick(chip)
            compare(clicked.count, 1)
        }

        function test_tagChipWithoutNameIsAnEmptyPill() {
            const chip = make(tagComponent, { "isSelected": false, "name": "" })
            compare(chip.width, DpiSettings.scaling(24))
        }

        function menuRow(overrides) {
            const row = {
                "menuId": 7, "name": "Борщ со сметаной", "price": 35000, "currency": "₽", "image": "",
                "icon": "", "iconColor": "#F36E0E", "isStopped": false, "isFavorite": false, "count": 0,
                "measurement": "шт", "isBulk": false, "isMod": false, "saleSpecification": "simple",
                "paymentObjectCode": 1, "description": "", "compound": "", "allergens": "",
                "kilocalories": "", "protein": "", "fat": "", "carbohydrate": "", "countRecipe": 1,
                "isFreePrice": false, "isKeg": false, "isMark": false, "isStrongAlcohol": false,
                "kegQuatity": 0, "kegUsedQuatity": 0, "width": 118, "height": 118
            }
            for (const key in overrides)
                row[key] = overrides[key]
            return row
        }

        function test_menuTileTouches_data() {
            return [
                { tag: "touch adds and flashes the next count", effects: true, stopped: false, count: 4,
                  button: Qt.LeftButton, adds: 1, infos: 0, flash: "5" },
                { tag: "first touch flashes 1", effects: true, stopped: false, count: 0,
                  button: Qt.LeftButton, adds: 1, infos: 0, flash: "1" },
                { tag: "without effects adds without a flash", effects: false, stopped: false, count: 2,
                  button: Qt.LeftButton, adds: 1, infos: 0, flash: "" },
                { tag: "stopped dish adds nothing", effects: true, stopped: true, count: 0,
                  button: Qt.LeftButton, adds: 0, infos: 0, flash: "" },
                { tag: "right click shows the details", effects: true, stopped: false, count: 0,
                  button: Qt.RightButton, adds: 0, infos: 1, flash: "" },
                { tag: "right click on a stopped dish still shows them", effects: true, stopped: true, count: 0,
                  button: Qt.RightButton, adds: 0, infos: 1, flash: "" }
            ]
        }

        function test_menuTileTouches(data) {
            const effects = Theme.isEnabledEffects
            Theme.isEnabledEffects = data.effects
            const tile = make(menuComponent, menuRow({ "isStopped": data.stopped, "count": data.count }))
            const adds = spy(tile, "addClicked")
            const infos = spy(tile, "infoClicked")
            mouseClick(tile, tile.width / 2, tile.height / 2, data.button)
            compare(adds.count, data.adds)
            compare(infos.count, data.infos)
            if (data.flash !== "") {
                compare(find(tile, "menu.count_label").text, data.flash)
                tryVerify(function () { return find(tile, "menu.count_overlay").opacity > 0 })
            } else {
                verify(!shown(tile, "menu.count_overlay"))
            }
            Theme.isEnabledEffects = effects
        }

        function test_menuTileLongPressShowsDetailsAndAddsNothing() {
            const tile = make(menuComponent, menuRow({}))
            const adds = spy(tile, "addClicked")
            const infos = spy(tile, "infoClicked")
            mousePress(tile, tile.width / 2, tile.height / 2)
            tryCompare(infos, "count", 1)
            mouseRelease(tile, tile.width / 2, tile.height / 2)
            compare(adds.count, 0)
        }

        function test_menuTileStoppedLook() {
            const tile = make(menuComponent, menuRow({ "isStopped": true, "enabledFavoriteButton": true }))
            compare(tile.opacity, 0.3)
            compare(tile.color, Theme.colorRed)
            const likes = spy(tile, "likeClicked")
            mouseClick(find(tile, "menu.favorite_button"))
            compare(likes.count, 1)
        }

        function test_menuTileCornerButtons() {
            const tile = make(menuComponent, menuRow({ "isFavorite": true }))
            verify(!shown(tile, "menu.favorite_button"))
            tile.enabledFavoriteButton = true
            compare(String(find(tile, "menu.favorite_button").source), "qrc:/icons/favorite-red.svg")
            tile.isFavorite = false
            compare(String(find(tile, "menu.favorite_button").source), "qrc:/icons/favorite-white.svg")
            const infos = spy(tile, "infoClicked")
            const adds = spy(tile, "addClicked")
            mouseClick(find(tile, "menu.info_button"))
            compare(infos.count, 1)
            compare(adds.count, 0)
        }

        function test_menuTilePictureIconAndSign_data() {
            return [
                { tag: "neither shows the sign", image: "", icon: "", sign: true },
                { tag: "an icon hides the sign", image: "", icon: "qrc:/vl4uikit/icons/check-black.svg", sign: false },
                { tag: "a failed picture shows the sign", image: "qrc:/nowhere/missing.png", icon: "", sign: true },
                { tag: "a loaded picture hides the sign", image: "qrc:/icons/menu-info-white.svg", icon: "", sign: false },
                { tag: "a failed picture with an icon shows the icon", image: "qrc:/nowhere/missing.png",
                  icon: "qrc:/vl4uikit/icons/check-black.svg", sign: false }
            ]
        }

        function test_menuTilePictureIconAndSign(data) {
            const tile = make(menuComponent, menuRow({ "image": data.image, "icon": data.icon }))
            const sign = find(tile, "menu.sign")
            tryCompare(sign, "visible", data.sign)
            compare(shown(tile, "menu.icon"), data.icon !== "")
            compare(sign.text, "БС")
            verify(Qt.colorEqual(sign.color, UiUtils.colorByText("Борщ со сметаной")))
        }

        function test_menuTileNameLinesAndPrice() {
            const tile = make(menuComponent, menuRow({ "price": 123456 }))
            compare(find(tile, "menu.price_label").text, "1 234,56")
            const oneLine = tile.infoBlockHeight
            tile.nameLineCount = 3
            compare(tile.infoBlockHeight - oneLine, DpiSettings.scaling(40))
            compare(find(tile, "menu.name_label").maximumLineCount, 3)
        }

        function categoryRow(overrides) {
            const row = { "menuId": 4, "name": "Горячие блюда", "icon": "", "iconColor": "#009CF3",
                          "backgroundColor": "#FF0000", "width": 136, "height": 136 }
            for (const key in overrides)
                row[key] = overrides[key]
            return row
        }

        function test_categoryTile() {
            const tile = make(categoryComponent, categoryRow({}))
            const clicked = spy(tile, "clicked")
            compare(find(tile, "category.sign").text, "ГБ")
            verify(find(tile, "category.sign").visible)
            compare(find(tile, "category.name_label").maximumLineCount, 2)
            compare(tile.color, Theme.colorBackgroundBasic)
            mouseClick(tile)
            compare(clicked.count, 1)
            const single = make(categoryComponent, categoryRow({ "name": "напитки" }))
            compare(find(single, "category.sign").text, "НА")
        }

        function test_categoryChipV2Defaults() {
            const chip = make(categoryV2Component, { "name": "Бар" })
            compare(chip.color, "#fae3d2")
            compare(find(chip, "categoryv2.name").color, "#f36e0e")
            compare(chip.border.width, 0)
            fuzzyCompare(chip.width, find(chip, "categoryv2.name").width + DpiSettings.scaling(48), 0.5)
            chip.isCurrent = true
            compare(chip.border.width, 2)
            compare(chip.border.color, "#f36e0e")
        }

        function reward(overrides) {
            const menu = {
                "id": 12, "name": "Морс", "image": "", "icon": "", "price": 20050, "percent": 1500, "sum": 0,
                "isStopped": false, "measurement": "шт", "isBulk": false, "isMod": false, "haveDiscount": true,
                "rewardDiscountId": 5, "saleSpecification": "simple", "paymentObjectCode": 1
            }
            for (const key in overrides)
                menu[key] = overrides[key]
            return menu
        }

        function test_promotionPrices_data() {
            return [
                { tag: "percent rounded up", menu: { price: 20050, percent: 1500, sum: 0 }, text: "170,42 ₽" },
                { tag: "sum above the price floors at 1,00", menu: { price: 5000, percent: 0, sum: 6000 }, text: "1,00 ₽" },
                { tag: "whole percent floors at 1,00", menu: { price: 5000, percent: 10000, sum: 0 }, text: "1,00 ₽" },
                { tag: "a free dish is a gift", menu: { price: 0, percent: 0, sum: 0 }, text: "В подарок" },
                { tag: "stopped says so", menu: { isStopped: true }, text: "В стоп-листе" }
            ]
        }

        function test_promotionPrices(data) {
            const card = make(promotionComponent, { "available": true, "currency": "₽", "menu": reward(data.menu), "width": 160 })
            const price = find(card, "promotion.price")
            compare(price.text, data.text)
            compare(price.color, data.menu.isStopped ? Theme.colorRed : Theme.colorGreen)
        }

        function test_promotionTouch_data() {
            return [
                { tag: "earned", available: true, stopped: false, adds: 1, opacity: 1 },
                { tag: "not earned", available: false, stopped: false, adds: 0, opacity: 0.5 },
                { tag: "stopped", available: true, stopped: true, adds: 0, opacity: 0.5 }
            ]
        }

        function test_promotionTouch(data) {
            const card = make(promotionComponent, { "available": data.available, "currency": "₽",
                                                    "menu": reward({ "isStopped": data.stopped }), "width": 160 })
            const adds = spy(card, "addClicked")
            compare(card.opacity, data.opacity)
            mouseClick(card)
            compare(adds.count, data.adds)
            if (data.adds === 0)
                return
            compare(JSON.stringify(adds.signalArguments[0][0]), JSON.stringify({
                "menu_id": 12, "measurement": "шт", "is_bulk": false, "is_mod": false, "have_discount": true,
                "have_reward": true, "n_plus_one_qtys": [], "discount_id": 5, "sale_specification": "simple",
                "payment_object": 1
            }))
        }

        function test_promotionWithoutPictureShowsSign() {
            const card = make(promotionComponent, { "available": true, "currency": "₽", "menu": reward({}), "width": 160 })
            const sign = find(card, "promotion.sign")
            verify(sign.visible)
            compare(sign.text, "МО")
        }

        function choice(overrides) {
            const row = {
                "type": "add", "name": "Сыр", "image": "", "icon": "", "priceText": "+50,00 ₽", "isRequired": false,
                "isMultiple": false, "maxStep": 1, "minStep": 0, "model": ({}), "isCheckedState": false,
                "quantityState": 0, "width": 340
            }
            for (const key in overrides)
                row[key] = overrides[key]
            return row
        }

        function test_modifierRowKinds_data() {
            return [
                { tag: "multiple addition", row: { isMultiple: true, maxStep: 3 }, check: true, radio: false, stepper: true },
                { tag: "single addition", row: {}, check: true, radio: false, stepper: false },
                { tag: "single addition above one", row: { maxStep: 2 }, check: true, radio: false, stepper: true },
                { tag: "single required addition", row: { isRequired: true }, check: false, radio: true, stepper: false },
                { tag: "replacement", row: { type: "change" }, check: false, radio: true, stepper: false },
                { tag: "ingredient", row: { type: "remove", priceText: "" }, check: true, radio: false, stepper: false, strike: true }
            ]
        }

        function test_modifierRowKinds(data) {
            const row = make(recipeRowComponent, choice(data.row))
            compare(find(row, "modifier.check").visible, data.check)
            compare(find(row, "modifier.radio").visible, data.radio)
            compare(find(row, "modifier.quantity").visible, data.stepper)
            compare(find(row, "modifier.name").font.strikeout, !!data.strike)
            if (data.strike) {
                row.isCheckedState = true
                compare(find(row, "modifier.name").font.strikeout, false)
            }
        }

        function test_modifierRowOnlyAsks() {
            const row = make(recipeRowComponent, choice({}))
            const checks = spy(row, "changeCheck")
            mouseClick(find(row, "modifier.check"))
            compare(checks.count, 1)
            compare(checks.signalArguments[0][0], true)
            compare(find(row, "modifier.check").checked, false)

            const radioRow = make(recipeRowComponent, choice({ "isRequired": true, "isCheckedState": true }))
            const radioChecks = spy(radioRow, "changeCheck")
            mouseClick(find(radioRow, "modifier.radio"))
            mouseClick(radioRow, DpiSettings.scaling(20), radioRow.height / 2)
            compare(radioChecks.count, 0)
        }

        function test_modifierStepperBounds_data() {
            return [
                { tag: "required at one cannot step down", row: { isRequired: true, isMultiple: true, maxStep: 3, quantityState: 1, minStep: 0 },
                  minus: false, plus: true },
                { tag: "above the limit steps down", row: { isMultiple: true, maxStep: 2, quantityState: 4 },
                  minus: true, plus: false, down: 3 },
                { tag: "at the limit", row: { isMultiple: true, maxStep: 2, quantityState: 2 }, minus: true, plus: false, down: 1 }
            ]
        }

        function test_modifierStepperBounds(data) {
            const row = make(recipeRowComponent, choice(data.row))
            const stepper = find(row, "modifier.quantity")
            compare(find(stepper, "minus").enabled, data.minus)
            compare(find(stepper, "plus").enabled, data.plus)
            compare(find(stepper, "value").text.trim(), String(data.row.quantityState))
            if (data.down === undefined)
                return
            const steps = spy(row, "changeQty")
            mouseClick(find(stepper, "minus"))
            compare(steps.signalArguments[0][0], data.down)
        }

        function test_modifierNarrowRowStacksItsPrice() {
            const row = make(recipeRowComponent, choice({ "isMultiple": true, "width": 280 }))
            verify(row.stackedPrice)
            compare(row.height, DpiSettings.scaling(64))
            const free = make(recipeRowComponent, choice({ "isMultiple": true, "width": 280, "priceText": "" }))
            verify(!free.stackedPrice)
            compare(free.height, DpiSettings.scaling(44))
        }

        function line(overrides) {
            const row = {
                "uuid": "ri-1", "uuidsArray": ["ri-1"], "name": "Пицца", "recipeName": "", "recipeId": 0,
                "recipePrice": 0, "menuId": 2, "menuPrice": 45000, "minimumPrice": 0, "quantity": 2,
                "measurement": "шт", "total": 90000, "discountReceipt": 0, "discount": 0, "maxDiscountPercent": 50,
                "comment": "", "isHaveMod": false, "receiptItemRecipeChangeArray": [], "tags": [], "markcode": "",
                "rrStatus": "", "tspiotStatus": "", "lmchzStatus": "", "oismStatus": "", "isHoreca": false,
                "isStrongAlcohol": false, "egaisStatus": "", "isIndividualItem": false, "isStopped": false,
                "countReadyItems": 0, "countPreparingItems": 0, "countPendingItems": 2, "image": "",
                "isFreePrice": false, "isMod": false, "isBulk": false, "isKeg": false, "isMark": false,
                "menuHaveDiscount": false, "allergens": "", "carbohydrate": "", "composition": "", "createdAt": 0,
                "description": "", "discountBasePercent": 0, "discountBaseSum": 0, "egaisDescription": "", "fat": "",
                "iconColor": "", "iconName": "", "inWork": false, "isLightAlcohol": false, "kilocalories": "",
                "lmchzDescription": "", "oismDescription": "", "price": 45000, "protein": "", "rrDescription": "",
                "saleSpecification": "simple", "status": "pending", "totalDiscountReceipt": 0, "totalItems": 2,
                "currency": "₽", "isGroupedItems": true, "width": 359
            }
            for (const key in overrides)
                row[key] = overrides[key]
            return row
        }

        function badgeTexts(item) {
            const row = find(item, "receipt_item.marking_statuses")
            if (!row.visible)
                return []
            const texts = []
            for (let i = 0; i < row.children.length; ++i) {
                const child = row.children[i]
                if (child.objectName === "receipt_item.chz_badge")
                    texts.push(child.text)
            }
            return texts
        }

        function test_billLineMarkingBadges_data() {
            return [
                { tag: "horeca hides every check", row: { isHoreca: true, rrStatus: "pending", oismStatus: "error" }, texts: [] },
                { tag: "any pending gives one badge", row: { rrStatus: "success", oismStatus: "pending" }, texts: ["Ожидает проверки"] },
                { tag: "no online step, nothing", row: { lmchzStatus: "success" }, texts: [] },
                { tag: "both online agree", row: { rrStatus: "success", tspiotStatus: "success" }, texts: ["Разрешено"] },
                { tag: "both online differ", row: { rrStatus: "success", tspiotStatus: "blocked" }, texts: ["Ошибка"] },
                { tag: "allowed code goes on to the register", row: { rrStatus: "success", oismStatus: "success" },
                  texts: ["РР: Разрешено", "ОИСМ: M+"] },
                { tag: "online error asks the local module", row: { tspiotStatus: "error", lmchzStatus: "success", oismStatus: "blocked" },
                  texts: ["ТС ПИоТ: Ошибка", "ЛМ ЧЗ: Разрешено", "ОИСМ: M-"] }
            ]
        }

        function test_billLineMarkingBadges(data) {
            const item = make(receiptComponent, line(data.row))
            compare(JSON.stringify(badgeTexts(item)), JSON.stringify(data.texts))
        }

        function test_billLineQuantityControl_data() {
            return [
                { tag: "grouped bill steps", row: {}, spin: true },
                { tag: "ungrouped bill shows the number", row: { isGroupedItems: false }, spin: false, text: "2" },
                { tag: "weighed item shows the number", row: { isIndividualItem: true, quantity: 0.5, measurement: "кг" },
                  spin: false, text: "0.5" }
            ]
        }

        function test_billLineQuantityControl(data) {
            const item = make(receiptComponent, line(data.row))
            compare(find(item, "receipt_item.quantity_input").visible, data.spin)
            compare(find(item, "receipt_item.quantity_label").visible, !data.spin)
            if (!data.spin)
                compare(find(item, "receipt_item.quantity_label").text, data.text)
        }

        function test_billLineStepperAsksTheOwner() {
            const item = make(receiptComponent, line({ "quantity": 1 }))
            const changes = spy(item, "changeQuantity")
            const spin = find(item, "receipt_item.quantity_input")
            mouseClick(find(spin, "minus"))
            compare(changes.count, 1)
            compare(changes.signalArguments[0][0], 0)
            compare(item.quantity, 1)
            mouseClick(find(spin, "plus"))
            compare(changes.signalArguments[1][0], 2)

            const stopped = make(receiptComponent, line({ "isStopped": true }))
            const none = spy(stopped, "changeQuantity")
            verify(!find(stopped, "receipt_item.quantity_input").enabled)
            mouseClick(find(find(stopped, "receipt_item.quantity_input"), "plus"))
            compare(none.count, 0)
        }

        function test_billLineAmountAndBadges() {
            const shared = make(receiptComponent, line({ "total": 80000, "discountReceipt": 10000 }))
            compare(find(shared, "receipt_item.total_label").text, "900,00")
            compare(find(shared, "receipt_item.total_label").color, Theme.colorTextPrimary)
            const own = make(receiptComponent, line({ "discount": 5000, "total": 85000 }))
            compare(find(own, "receipt_item.total_label").color, Theme.colorGreen)

            const alcohol = make(receiptComponent, line({ "isStrongAlcohol": true }))
            verify(find(alcohol, "receipt_item.egais_row").visible)
            compare(find(alcohol, "receipt_item.egais_badge").text, "ЕГАИС: Неизвестный статус")
            verify(!find(shared, "receipt_item.egais_row").visible)

            const named = make(receiptComponent, line({ "recipeName": "30 см", "comment": "<b>без лука</b>" }))
            compare(find(named, "receipt_item.name_label").text, "Пицца, 30 см")
            verify(find(named, "receipt_item.comment_icon").visible)
            verify(!find(shared, "receipt_item.comment_icon").visible)
        }

        function test_billLineModifierBadges() {
            const mods = [{ "recipeName": "Сыр", "quantity": 2, "isRemoved": false },
                          { "recipeName": "Лук", "quantity": 1, "isRemoved": true }]
            const item = make(receiptComponent, line({ "receiptItemRecipeChangeArray": mods, "isHaveMod": true,
                                                       "visibleRecipeChanges": true }))
            const flow = find(item, "receipt_item.recipe_changes")
            verify(flow.visible)
            const texts = []
            for (let i = 0; i < flow.children.length; ++i)
                if (flow.children[i].text !== undefined)
                    texts.push(flow.children[i].text)
            compare(JSON.stringify(texts), JSON.stringify(["Сыр x 2", "Убрать: Лук"]))
            item.visibleRecipeChanges = false
            verify(!flow.visible)
            verify(find(item, "receipt_item.modifiers_icon").visible)
        }

        function test_billLineTouchReportsClick() {
            const item = make(receiptComponent, line({}))
            const clicks = spy(item, "clicked")
            mouseClick(item, item.width / 3, item.height / 2)
            compare(clicks.count, 1)
        }

        function test_causeButtonKeepsItsReason() {
            const button = make(causeComponent, { "nameRole": "", "uuidRole": "reason-1", "width": 200 })
            compare(button.height, DpiSettings.scaling(40))
            compare(button.uuidRole, "reason-1")
            const clicks = spy(button, "clicked")
            mouseClick(button)
            compare(clicks.count, 1)
        }

        ListModel {
            id: recipes
            property string menuName: "Пицца"
            ListElement { recipeId: 1; name: "25 см"; recipePrice: 0; menuPrice: 45000 }
            ListElement { recipeId: 2; name: "30 см"; recipePrice: 10000; menuPrice: 45000 }
        }

        function test_recipeDialogAnswersAndStaysOpen() {
            const dialog = make(recipeDialogComponent, { "model": recipes, "currency": "₽" })
            const clicks = spy(dialog, "clicked")
            const rejects = spy(dialog, "rejected")
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(find(dialog.contentItem, "recipe_dialog.item_name").text, "Пицца")
            const list = find(dialog.contentItem, "recipe_dialog.view")
            tryVerify(function () { return list.itemAtIndex(1) !== null })
            const second = list.itemAtIndex(1)
            compare(findChild(second, "recipe_dialog.price").text, "550,00 ₽")
            compare(findChild(list.itemAtIndex(0), "recipe_dialog.price").text, "450,00 ₽")
            mouseClick(second)
            compare(clicks.signalArguments[0][0], 2)
            compare(list.selectedId, 2)
            verify(dialog.visible)

            mouseClick(window, 2, 2)
            verify(dialog.visible)
            compare(rejects.count, 0)

            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(rejects.count, 1)

            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(list.selectedId, -1)
            mouseClick(find(dialog.contentItem, "recipe_dialog.close"))
            compare(rejects.count, 2)
        }

        function dishRow(id, name, overrides) {
            const row = menuRow(overrides || {})
            delete row.width
            delete row.height
            delete row.currency
            row.menuId = id
            row.name = name
            row.haveDiscount = false
            row.nPlusOneQuantitys = 0
            return row
        }

        function makeGrid(columns, lines, editMenu) {
            const grid = make(menuViewComponent, { "model": dishes, "columnCount": columns, "nameLineCount": lines,
                                                   "currency": "₽", "favoriteStopListButtonVisible": editMenu })
            grid.width = 360
            return grid
        }

        function test_menuGridAddRequests_data() {
            return [
                { tag: "plain dish, six keys", row: {}, keys: ["menu_id", "measurement", "is_bulk", "is_mod",
                                                               "sale_specification", "payment_object"] },
                { tag: "n+1 dish, eight keys", row: { haveDiscount: true }, keys: ["menu_id", "measurement", "is_bulk",
                  "is_mod", "sale_specification", "payment_object", "have_discount", "n_plus_one_qtys"] },
                { tag: "draught beer names its kind", row: { saleSpecification: "keg_alcohol" }, keys: ["menu_id",
                  "measurement", "is_bulk", "is_mod", "sale_specification", "payment_object"] }
            ]
        }

        function test_menuGridAddRequests(data) {
            dishes.clear()
            const row = dishRow(31, "Квас", { "measurement": "л", "isBulk": true, "paymentObjectCode": 4,
                                               "saleSpecification": data.row.saleSpecification || "simple" })
            if (data.row.haveDiscount)
                row.haveDiscount = true
            dishes.append(row)
            const grid = makeGrid(3, 1, false)
            const adds = spy(grid, "addMenuClicked")
            tryVerify(function () { return grid.itemAtIndex(0) !== null })
            mouseClick(grid.itemAtIndex(0))
            compare(adds.count, 1)
            const request = adds.signalArguments[0][0]
            compare(JSON.stringify(Object.keys(request)), JSON.stringify(data.keys))
            compare(request.menu_id, 31)
            compare(request.measurement, "л")
            compare(request.is_bulk, true)
            compare(request.payment_object, 4)
            compare(adds.signalArguments[0][1], 31)
            compare(adds.signalArguments[0][2], request.sale_specification)
            if (data.row.haveDiscount)
                compare(request.have_discount, true)
        }

        function test_menuGridGeometry_data() {
            return [
                { tag: "three columns, one line", columns: 3, lines: 1 },
                { tag: "five columns, one line", columns: 5, lines: 1 },
                { tag: "two columns, three lines", columns: 2, lines: 3 }
            ]
        }

        function test_menuGridGeometry(data) {
            dishes.clear()
            for (let i = 0; i < 4; ++i)
                dishes.append(dishRow(40 + i, "Блюдо " + i))
            const grid = makeGrid(data.columns, data.lines, false)
            fuzzyCompare(grid.cellWidth, 360 / data.columns, 0.01)
            fuzzyCompare(grid.cellHeight, grid.cellWidth * 0.56 + DpiSettings.scaling(34) + data.lines * DpiSettings.scaling(20), 0.01)
            const rows = Math.ceil(4 / data.columns)
            tryVerify(function () { return Math.abs(grid.height - rows * grid.cellHeight) < 0.5 })
            fuzzyCompare(grid.itemAtIndex(0).width, grid.cellWidth - DpiSettings.scaling(3), 0.01)
            verify(!grid.interactive)
        }

        function test_emptyGridsTakeNoRoom() {
            dishes.clear()
            categories.clear()
            const grid = makeGrid(3, 1, true)
            const cats = make(categoryViewComponent, { "model": categories, "columnCount": 3, "nameLineCount": 1, "width": 360 })
            compare(grid.height, 0)
            compare(cats.height, 0)
        }

        function test_menuGridFavouritesFollowTheRight() {
            dishes.clear()
            dishes.append(dishRow(50, "Лимонад", { "isFavorite": false }))
            const grid = makeGrid(3, 1, false)
            tryVerify(function () { return grid.itemAtIndex(0) !== null })
            verify(!shown(grid.itemAtIndex(0), "menu.favorite_button"))
            grid.favoriteStopListButtonVisible = true
            const tile = grid.itemAtIndex(0)
            verify(findChild(tile, "menu.favorite_button").visible)
            const likes = spy(grid, "addFavoriteClicked")
            mouseClick(findChild(tile, "menu.favorite_button"))
            compare(JSON.stringify(likes.signalArguments[0][0]), JSON.stringify({ "menu_id": 50 }))
        }

        function test_menuGridDetailsCopyTheTileOnce() {
            dishes.clear()
            dishes.append(dishRow(60, "Морс клюквенный", { "isStopped": true, "description": "Домашний",
                                                           "kilocalories": "45.5", "iconColor": "#009CF3" }))
            const grid = makeGrid(3, 1, true)
            tryVerify(function () { return grid.itemAtIndex(0) !== null })
            mouseClick(findChild(grid.itemAtIndex(0), "menu.info_button"))
            const dialog = grid.infoDialog
            verify(dialog !== null)
            tryCompare(dialog, "opened", true)
            compare(dialog.menuId, 60)
            compare(dialog.name, "Морс клюквенный")
            compare(dialog.isStopped, true)
            compare(dialog.description, "Домашний")
            compare(dialog.kilocalories, 45.5)
            verify(Qt.colorEqual(dialog.iconColor, "#009CF3"))
            dishes.setProperty(0, "name", "Другое")
            compare(dialog.name, "Морс клюквенный")

            const stops = spy(grid, "changeStopListClicked")
            dialog.changeStopListClicked({ "menu_ids": [60], "is_stopped": true })
            compare(stops.count, 1)
            tryCompare(dialog, "visible", false)
        }

        function test_categoryGridRowsAndClicks() {
            categories.clear()
            for (let i = 0; i < 4; ++i)
                categories.append({ "menuId": 70 + i, "name": "Категория " + i, "icon": "", "iconColor": "",
                                    "backgroundColor": "" })
            const cats = make(categoryViewComponent, { "model": categories, "columnCount": 3, "nameLineCount": 1 })
            cats.width = 360
            tryVerify(function () { return Math.abs(cats.height - 2 * cats.cellHeight) < 0.5 })
            const fourth = cats.itemAtIndex(3)
            compare(fourth.x, 0)
            fuzzyCompare(fourth.width, cats.cellWidth - DpiSettings.scaling(2), 0.01)
            const oneLine = cats.cellHeight
            cats.nameLineCount = 2
            fuzzyCompare(cats.cellHeight - oneLine, DpiSettings.scaling(20), 0.01)
            compare(findChild(cats.itemAtIndex(0), "category.name_label").maximumLineCount, 3)
            const clicks = spy(cats, "clicked")
            mouseClick(cats.itemAtIndex(2))
            compare(clicks.signalArguments[0][0], 72)
        }

        readonly property var looks: [
            { name: "s10_dark", scale: 1.0, font: 1.0, theme: "dark" },
            { name: "s10_light", scale: 1.0, font: 1.0, theme: "light" },
            { name: "s07_dark", scale: 0.7, font: 1.0, theme: "dark" },
            { name: "s07_light", scale: 0.7, font: 1.0, theme: "light" },
            { name: "f13_dark", scale: 1.0, font: 1.3, theme: "dark" },
            { name: "f13_light", scale: 1.0, font: 1.3, theme: "light" }
        ]

        function test_zz_tileSheets() {
            const saved = { scale: DpiSettings.dpiScale, font: DpiSettings.dFontScale, theme: Theme.theme }
            for (const look of looks) {
                DpiSettings.dpiScale = look.scale
                DpiSettings.dFontScale = look.font
                Theme.theme = look.theme
                for (const sheet of [gridSheet, billSheet]) {
                    sheet.visible = true
                    wait(50)
                    verify(Screenshots.save(sheet, look.name + (sheet === gridSheet ? "_tiles_grid" : "_tiles_bill")) !== "")
                    sheet.visible = false
                }
            }
            DpiSettings.dpiScale = saved.scale
            DpiSettings.dFontScale = saved.font
            Theme.theme = saved.theme
        }
    }
}
