using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The shared popups built as their prefabs are (buttons with colliders, layouts, labels in a
    // glyph font) under the fixture's UI camera, preferences of the test's own, and the popup
    // controller wired to them.
    public class PopupFixture : PanelFixture
    {
        protected string preferencesFolder;
        protected UIFont font;
        protected readonly List<string> calls = new List<string>();

        protected override void BeforeEachTest()
        {
            preferencesFolder = TestPreferences.Use("korva-popups-");
            font = FontFixture.GlyphFont();
            Keep(font.gameObject);
            calls.Clear();
        }

        // Before the base's tear-down, which closes the UI scene.
        [TearDown]
        public void CleanPopups()
        {
            var controller = (PopupController)KorvaEngine.Object.FindObjectOfType(typeof(PopupController));
            if (controller != null)
                KorvaEngine.Object.DestroyImmediate(controller.gameObject);
            if (Localization.exists)
                SetTexts(new Dictionary<string, string>());
            if (preferencesFolder != null)
                TestPreferences.Release(preferencesFolder);
            preferencesFolder = null;
        }

        // The screens content's English texts in the localization, as loading its language file
        // gives them (the host has no resources to load it from); none again at the tear-down.
        protected static void UseEnglishTexts()
        {
            string tools = Environment.GetEnvironmentVariable("KORVA_TOOLS");
            Assert.IsNotNull(tools, "KORVA_TOOLS names the tools folder");
            string path = System.IO.Path.Combine(tools, "..", "Content", "Game", "Screens", "Resources", "English.txt");
            SetTexts(new ByteReader(System.IO.File.ReadAllBytes(path)).ReadDictionary());
        }

        protected static void SetTexts(Dictionary<string, string> texts)
        {
            typeof(Localization).GetField("mDictionary", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance)
                .SetValue(Localization.instance, texts);
        }

        protected Action Note(string what)
        {
            return () => calls.Add(what);
        }

        protected string Calls()
        {
            return string.Join(", ", calls.ToArray());
        }

        protected GameObject Child(GameObject parent, string name)
        {
            GameObject child = Make(name);
            child.transform.parent = parent.transform;
            child.transform.localPosition = Vector3.zero;
            child.transform.localScale = Vector3.one;
            return child;
        }

        protected GameObject Button(GameObject parent, string name)
        {
            GameObject button = Child(parent, name);
            BoxCollider box = button.AddComponent<BoxCollider>();
            box.size = new Vector3(100f, 40f, 1f);
            return button;
        }

        protected UILabel Label(GameObject parent, string name)
        {
            GameObject labelObject = Child(parent, name);
            labelObject.transform.localScale = new Vector3(20f, 20f, 1f);
            UILabel label = labelObject.AddComponent<UILabel>();
            label.font = font;
            return label;
        }

        protected PanelPopupMessage MessagePopup(string name)
        {
            GameObject root = Make(name);
            root.transform.parent = uiCamera.transform;
            root.AddComponent<UIPanel>();
            PanelPopupMessage popup = root.AddComponent<PanelPopupMessage>();
            GameObject[] buttons = new GameObject[PanelPopupMessage.ButtonCount];
            for (int i = 0; i < buttons.Length; ++i)
                buttons[i] = Button(root, "MessageButton" + i);
            popup.MessageButton0 = buttons[0]; popup.MessageButton1 = buttons[1]; popup.MessageButton2 = buttons[2];
            popup.MessageButton3 = buttons[3]; popup.MessageButton4 = buttons[4]; popup.MessageButton5 = buttons[5];
            popup.MessageButton6 = buttons[6]; popup.MessageButton7 = buttons[7]; popup.MessageButton8 = buttons[8];
            popup.MessageButton9 = buttons[9]; popup.MessageButton10 = buttons[10]; popup.MessageButton11 = buttons[11];
            GameObject[] layouts = new GameObject[PanelPopupMessage.LayoutCount];
            for (int i = 0; i < layouts.Length; ++i)
                layouts[i] = Child(root, "MessageLayout" + i);
            popup.MessageLayout0 = layouts[0]; popup.MessageLayout1 = layouts[1]; popup.MessageLayout2 = layouts[2];
            popup.MessageLayout3 = layouts[3]; popup.MessageLayout4 = layouts[4]; popup.MessageLayout5 = layouts[5];
            popup.MessageLayout6 = layouts[6]; popup.MessageLayout7 = layouts[7]; popup.MessageLayout8 = layouts[8];
            popup.PeriodNoticeLabel = Label(layouts[3], "PeriodNoticeLabel");
            popup.ServerNoticeLabel = Label(layouts[4], "ServerNoticeLabel");
            popup.ConfirmTitleLabel = Label(layouts[5], "ConfirmTitleLabel");
            popup.ConfirmTextLabel = Label(layouts[5], "ConfirmTextLabel");
            popup.CodeMessageLabel = Label(layouts[6], "CodeMessageLabel");
            popup.FirstTextLabel = Label(layouts[8], "FirstTextLabel");
            popup.SecondTextLabel = Label(layouts[8], "SecondTextLabel");
            // No address: a test must not start the machine's browser (the player run checks the opening).
            popup.noticeAddress = "";
            root.SetActive(false);
            return popup;
        }

        protected PanelRewardReceived RewardPopup()
        {
            GameObject root = Make("PanelRewardReceived");
            root.transform.parent = uiCamera.transform;
            PanelRewardReceived popup = root.AddComponent<PanelRewardReceived>();
            for (int i = 0; i < popup.kindObjects.Length; ++i)
                popup.kindObjects[i] = Child(root, "Kind" + i);
            popup.ballIcon = Child(popup.kindObjects[4], "BallIcon").AddComponent<UITexture>();
            popup.amountLabel = Label(root, "AmountLabel");
            root.SetActive(false);
            return popup;
        }

        protected LoggingPanel PlainPopup(string name)
        {
            return Panel(name, null, false);
        }

        protected ShopUI shop;
        protected PanelShopBall equipment;
        protected LoggingPanel[] pages;

        protected T PanelOf<T>(string name) where T : PanelBase
        {
            LoggingPanel template = Panel(name, null, false);
            GameObject root = template.gameObject;
            KorvaEngine.Object.DestroyImmediate(template);
            return root.AddComponent<T>();
        }

        protected UICheckbox Tab(GameObject parent, string name)
        {
            GameObject tab = Button(parent, name);
            return tab.AddComponent<UICheckbox>();
        }

        // The shop with logging pages (the shared equipment page on states 1 and 2), its result
        // panel, frame and fixed panel.
        protected ShopUI Shop()
        {
            shop = Make("Shop").AddComponent<ShopUI>();
            pages = new LoggingPanel[7];
            for (int i = 0; i < pages.Length; ++i)
            {
                if (i != 1)
                    pages[i] = Panel("page " + i, null, false);
            }
            equipment = PanelOf<PanelShopBall>("equipment");
            equipment.ballList = Child(equipment.gameObject, "balls");
            equipment.pinList = Child(equipment.gameObject, "pins");
            equipment.ballTab = Tab(equipment.gameObject, "ball tab");
            equipment.pinTab = Tab(equipment.gameObject, "pin tab");
            shop.pages = new PanelBase[] { pages[0], equipment, pages[2], pages[3], pages[4], pages[5], pages[6] };
            shop.resultPanel = PanelOf<PanelShopResult>("result");
            shop.resultPanel.titleLabel = Label(shop.resultPanel.gameObject, "title");
            shop.noticePopup = PanelOf<PanelShopNoticePopup>("frame");
            shop.noticePopup.closeButton = Button(shop.noticePopup.gameObject, "close");
            shop.fixedPanel = Panel("fixed", null, false);
            return shop;
        }

        protected PopupController Controller()
        {
            GameObject controllerObject = Make("PopupController");
            return controllerObject.AddComponent<PopupController>();
        }

        protected static GameObject[] MessageButtons(PanelPopupMessage popup)
        {
            return new[] { popup.MessageButton0, popup.MessageButton1, popup.MessageButton2, popup.MessageButton3,
                           popup.MessageButton4, popup.MessageButton5, popup.MessageButton6, popup.MessageButton7,
                           popup.MessageButton8, popup.MessageButton9, popup.MessageButton10, popup.MessageButton11 };
        }

        protected static GameObject[] MessageLayouts(PanelPopupMessage popup)
        {
            return new[] { popup.MessageLayout0, popup.MessageLayout1, popup.MessageLayout2, popup.MessageLayout3,
                           popup.MessageLayout4, popup.MessageLayout5, popup.MessageLayout6, popup.MessageLayout7,
                           popup.MessageLayout8 };
        }

        // A tap as the kit's camera delivers it: the click message to the touched object.
        protected static void Click(GameObject target)
        {
            target.SendMessage("OnClick", SendMessageOptions.DontRequireReceiver);
        }
    }
}
