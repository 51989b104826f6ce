using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The example inventory: databases, item scaling, equipment and its attachment points, the
    // storage grid and the slots' drag and drop by touch through the UI camera.
    [TestFixture]
    public class InventoryExampleTests : KitFixture
    {
        const float Began = TouchSteps.Began, Ended = TouchSteps.Ended;

        static InvBaseItem Template(string name, int localId, InvBaseItem.Slot slot, params int[] idAmount)
        {
            var item = new InvBaseItem();
            item.name = name;
            item.localId = localId;
            item.slot = slot;
            for (int i = 0; i + 1 < idAmount.Length; i += 2)
            {
                var stat = new InvStat();
                stat.id = (InvStat.Identifier)idAmount[i];
                stat.amount = idAmount[i + 1];
                item.stats.Add(stat);
            }
            return item;
        }

        InvDatabase Database(int id, params InvBaseItem[] items)
        {
            InvDatabase db = Make("database " + id).AddComponent<InvDatabase>();
            db.databaseId = id;
            db.items = new List<InvBaseItem>(items);
            return db;
        }

        [Test]
        public void FullIdsFindTheirDatabaseAndLocalId()
        {
            InvBaseItem five = Template("five", 5, InvBaseItem.Slot.Weapon);
            Database(0, Template("zero five", 5, InvBaseItem.Slot.Weapon));
            InvDatabase one = Database(1, Template("one four", 4, InvBaseItem.Slot.Weapon), five);
            Assert.AreSame(five, InvDatabase.FindById(65541), "65541 = database 1, local 5");
            Assert.AreSame(five, one.GetItem(5));
            Assert.IsNull(one.GetItem(6));
            Assert.IsNull(InvDatabase.FindById(65542));
            Assert.IsNull(InvDatabase.FindById(3 << 16 | 5), "no database 3");
            Assert.AreEqual(65541, InvDatabase.FindItemId(five));
            Assert.AreEqual(-1, InvDatabase.FindItemId(new InvBaseItem()));
            Assert.AreSame(five, InvDatabase.FindByName("five"));
            Assert.IsNull(InvDatabase.FindByName("FIVE"), "names compare exactly");
        }

        [Test]
        public void QualityAndLevelScaleTheStats()
        {
            InvBaseItem sword = Template("sword", 1, InvBaseItem.Slot.Weapon, 2, 10, 2, 5, 6, 4, 4, -20);
            var item = new InvGameItem(1, sword);
            item.itemLevel = 25;
            Assert.AreEqual(0.375f, item.statMultiplier, 1e-6f, "level 25, quality 4: lerp(0.5, 0.25, 0.5)");
            item.itemLevel = 50;
            Assert.AreEqual(1f, item.statMultiplier);
            List<InvStat> stats = item.CalculateStats();
            // Armor (6) first, then damage (4), then the others; +10 and +5 of one id add up.
            Assert.AreEqual(new[] { "Armor 4", "Damage -20", "Agility 15" },
                            stats.ConvertAll(s => s.id + " " + s.amount).ToArray());
            item.quality = InvGameItem.Quality.Cursed;
            Assert.AreEqual(new[] { "Armor -4", "Damage 20", "Agility -15" },
                            item.CalculateStats().ConvertAll(s => s.id + " " + s.amount).ToArray(), "quality 1 negates");
            item.quality = InvGameItem.Quality.Broken;
            Assert.AreEqual(0, item.CalculateStats().Count, "quality 0 drops every stat");
            item.quality = (InvGameItem.Quality)8;
            Assert.AreEqual(new Color(0f, 186f / 255f, 1f, 1f), item.color, "hex 00BAFFFF");
        }

        [Test]
        public void ReplaceRefusesAnotherSlotsItemAndEquipPlacesIt()
        {
            GameObject body = Make("body");
            InvEquipment eq = body.AddComponent<InvEquipment>();
            InvAttachmentPoint point = MakeChild(body, "hand").AddComponent<InvAttachmentPoint>();
            point.slot = InvBaseItem.Slot.Body;
            GameObject model = Make("model");
            model.AddComponent<MeshRenderer>();
            InvBaseItem armour = Template("armour", 1, InvBaseItem.Slot.Body);
            armour.attachmentPrefab = model;
            armour.color = Color.red;
            var first = new InvGameItem(1, armour);
            var second = new InvGameItem(1, armour);

            Assert.AreSame(first, eq.Replace(InvBaseItem.Slot.Bracers, first), "a slot-3 item refused in slot 5");
            Assert.IsFalse(eq.HasEquipped(first));
            Assert.IsNull(eq.Equip(first), "slot 3 was empty");
            Assert.AreSame(first, eq.GetItem(InvBaseItem.Slot.Body));
            Assert.AreEqual(1, point.transform.childCount, "the model is shown on the attachment point");
            Transform shown = point.transform.GetChild(0);
            Assert.AreEqual(Color.red, shown.renderer.material.color);
            Assert.AreSame(first, eq.Equip(second), "the previous occupant comes back");
            Assert.AreSame(shown, point.transform.GetChild(0), "the same prefab keeps its instance");
            Assert.AreSame(second, eq.Unequip(second));
            Frames(1);
            Assert.AreEqual(0, point.transform.childCount, "no item: no model");
            Assert.IsNull(eq.GetItem(InvBaseItem.Slot.None));
            Assert.IsNull(eq.GetItem((InvBaseItem.Slot)(-1)), "no slot below the first");
            Assert.IsNull(eq.GetItem((InvBaseItem.Slot)9), "nor past the eighth");
            Assert.AreSame(first, eq.Replace((InvBaseItem.Slot)9, first), "refused: no ninth place");
        }

        [Test]
        public void TheStorageLaysOutItsCellsAndCoversThemWithTheBackground()
        {
            foreach (int count in new[] { 8, 5 })
            {
                GameObject template = Make("cell");
                template.AddComponent<UIStorageSlot>();
                UIItemStorage storage = Make("storage").AddComponent<UIItemStorage>();
                storage.template = template;
                storage.maxItemCount = count;
                storage.background = Make("background").AddComponent<UITexture>();
                Frames(1);
                Keep(storage.gameObject);
                UIStorageSlot[] cells = storage.GetComponentsInChildren<UIStorageSlot>();
                Assert.AreEqual(count, cells.Length);
                Assert.AreEqual(count, storage.items.Count);
                Assert.AreEqual(count - 1, cells[count - 1].slot);
                Assert.AreEqual(new Vector3(74f, -74f, 0f), cells[0].transform.localPosition);
                // Two full rows of four, or one and a single cell: the same box.
                Assert.AreEqual(new Vector3(532f, 276f, 0f), storage.background.transform.localScale, count + " cells");
                Assert.AreSame(storage.items[0], storage.Replace(count, storage.items[0]), "outside the cells: refused");
            }
        }

        [Test]
        public void ADropOnAFullCellSwapsAndARefusedDropKeepsTheItemOnTheCursor()
        {
            OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            GameObject template = Make("cell");
            BoxCollider box = template.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100f, 100f, 1f);
            template.AddComponent<UIStorageSlot>();
            UIItemStorage storage = Make("storage").AddComponent<UIItemStorage>();
            storage.template = template;
            storage.transform.position = new Vector3(-138f, 138f, 0f);
            template.transform.position = new Vector3(0f, 1000f, 0f);
            var sword = new InvGameItem(1, Template("sword", 1, InvBaseItem.Slot.Weapon));
            var shield = new InvGameItem(2, Template("shield", 2, InvBaseItem.Slot.Shield));
            storage.Replace(0, sword);
            storage.Replace(1, shield);
            GameObject body = Make("body");
            InvEquipment eq = body.AddComponent<InvEquipment>();
            body.transform.position = new Vector3(0f, -200f, 0f);
            BoxCollider slotBox = body.AddComponent<BoxCollider>();
            slotBox.isTrigger = true;
            slotBox.size = new Vector3(100f, 100f, 1f);
            UIEquipmentSlot weaponSlot = body.AddComponent<UIEquipmentSlot>();
            weaponSlot.equipment = eq;
            weaponSlot.slot = InvBaseItem.Slot.Weapon;
            Frames(2);
            Keep(storage.gameObject);
            // Cells 0 and 1 sit at world (-64, 64) and (64, 64).
            Tap(-64f, 64f);
            Assert.IsNull(storage.GetItem(0), "the sword is on the cursor");
            Tap(64f, 64f);
            Assert.AreSame(sword, storage.GetItem(1), "dropped on the shield's cell: swapped");
            Tap(0f, -200f);
            Assert.IsNull(eq.GetItem(InvBaseItem.Slot.Weapon), "the weapon slot refuses the shield");
            Tap(-64f, 64f);
            Assert.AreSame(shield, storage.GetItem(0), "which stayed on the cursor");
            Tap(64f, 64f);
            Tap(0f, -200f);
            Assert.AreSame(sword, eq.GetItem(InvBaseItem.Slot.Weapon), "the sword it takes");
        }

        [Test]
        public void ARandomItemIsEquippedWithItsFullId()
        {
            GameObject body = Make("body");
            InvEquipment eq = body.AddComponent<InvEquipment>();
            Database(2, Template("ring", 7, InvBaseItem.Slot.Trinket));
            EquipRandomItem random = Make("button").AddComponent<EquipRandomItem>();
            random.equipment = eq;
            random.SendMessage("OnClick");
            InvGameItem equipped = eq.GetItem(InvBaseItem.Slot.Trinket);
            Assert.IsNotNull(equipped);
            Assert.AreEqual((2 << 16) | 7, equipped.baseItemId, "the full id finds the template again");
        }

        // A cursor with no sprite under it says so and carries nothing; setting an icon on it
        // changes nothing.
        [Test]
        public void ACursorWithoutSpriteStaysPut()
        {
            GameObject bare = Make("bare cursor");
            bare.transform.localPosition = new Vector3(3f, 4f, 0f);
            bare.AddComponent<UICursor>();
            string log;
            using (var console = new ConsoleCapture())
            {
                Frames(2);
                UICursor.Set(MakeAtlas("icons", 64, 64, Record("sword", 0, 0, 12, 8)), "sword");
                UICursor.Clear();
                Frames(1);
                log = console.Text;
            }
            StringAssert.Contains("The cursor bare cursor has no sprite to show", log);
            StringAssert.DoesNotContain("NullReferenceException", log);
            Assert.AreEqual(new Vector3(3f, 4f, 0f), bare.transform.localPosition);
        }

        // On a screen with no size the mouse has no viewport point: the cursor stays where it is
        // (it went to NaN).
        [Test]
        public void ACursorHoldsStillOnAScreenWithNoSize()
        {
            Camera cam = OrthographicCamera("ui camera");
            GameObject cursorObject = Make("cursor");
            UISprite pointer = MakeChild(cursorObject, "pointer").AddComponent<UISprite>();
            pointer.atlas = MakeAtlas("icons", 64, 64, Record("hand", 16, 0, 4, 6));
            pointer.spriteName = "hand";
            cursorObject.AddComponent<UICursor>().uiCamera = cam;
            try
            {
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 0, false);
                Assert.IsTrue(GraphicsHost.SetMouse(0f, 0f, false));
                Frames(1);
                Assert.AreEqual(0, Screen.height);
                cursorObject.transform.position = new Vector3(5f, 6f, 0f);
                Frames(3);
                Assert.AreEqual(new Vector3(5f, 6f, 0f), cursorObject.transform.position);
            }
            finally
            {
                // Back to the host's landscape 960 x 640 screen.
                GraphicsHost.SetScreenOrientation(3);
                Screen.SetResolution(960, 640, false);
                GraphicsHost.RunFrame();
            }
        }

        [Test]
        public void ASlotShowsItsItemAndTheCursorCarriesItsIconUnderTheMouse()
        {
            Camera cam = OrthographicCamera("ui camera");
            cam.gameObject.AddComponent<UICamera>();
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            UIAtlas atlas = MakeAtlas("icons", 64, 64, Record("sword", 0, 0, 12, 8), Record("hand", 16, 0, 4, 6));
            GameObject cursorObject = Make("cursor");
            UISprite pointer = MakeChild(cursorObject, "pointer").AddComponent<UISprite>();
            pointer.atlas = atlas;
            pointer.spriteName = "hand";
            UICursor cursor = cursorObject.AddComponent<UICursor>();
            cursor.uiCamera = cam;

            GameObject template = Make("cell");
            BoxCollider box = template.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100f, 100f, 1f);
            UIStorageSlot cell = template.AddComponent<UIStorageSlot>();
            cell.icon = MakeChild(template, "icon").AddComponent<UISprite>();
            cell.background = MakeChild(template, "background").AddComponent<UITexture>();
            GameObject labelObject = MakeChild(template, "label");
            labelObject.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            cell.label = labelObject.AddComponent<UILabel>();
            cell.label.font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            cell.label.text = "Empty";
            UIItemStorage storage = Make("storage").AddComponent<UIItemStorage>();
            storage.template = template;
            storage.maxItemCount = 2;
            storage.transform.position = new Vector3(-138f, 138f, 0f);
            template.transform.position = new Vector3(0f, 1000f, 0f);
            InvBaseItem swordTemplate = Template("sword", 1, InvBaseItem.Slot.Weapon, 4, 10, 6, -3);
            swordTemplate.iconAtlas = atlas;
            swordTemplate.iconName = "sword";
            swordTemplate.description = "Sharp.";
            var sword = new InvGameItem(1, swordTemplate);
            sword.itemLevel = 50;
            storage.Replace(0, sword);
            GameObject tipWindow = Make("tooltip");
            GameObject tipLabel = MakeChild(tipWindow, "text");
            tipLabel.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel tipText = tipLabel.AddComponent<UILabel>();
            tipText.font = cell.label.font;
            UITooltip tooltip = tipWindow.AddComponent<UITooltip>();
            tooltip.text = tipText;
            try
            {
                Assert.IsTrue(GraphicsHost.SetMouse(100f, 200f, false));
                Frames(2);
                Keep(storage.gameObject);
                UIStorageSlot[] cells = storage.GetComponentsInChildren<UIStorageSlot>();
                Assert.AreEqual(2, cells.Length);
                Assert.AreEqual("sword", cells[0].icon.spriteName);
                Assert.IsTrue(cells[0].icon.enabled);
                Assert.AreEqual(new Vector3(12f, 8f, 1f), cells[0].icon.transform.localScale, "pixel-perfect");
                Assert.AreEqual(sword.name, cells[0].label.text);
                Assert.AreEqual(sword.color, cells[0].background.color, "the quality's colour");
                Assert.AreEqual("Empty", cells[1].label.text, "an empty cell keeps its label's own text");
                Assert.AreEqual(Color.white, cells[1].background.color);
                Assert.AreEqual(100, pointer.depth, "the cursor draws above the rest");
                // The cursor at the mouse: (100, 200) on the 960 x 640 screen is (-380, -120).
                Assert.AreEqual(-380f, cursorObject.transform.position.x, 0.51f);
                Assert.AreEqual(-120f, cursorObject.transform.position.y, 0.51f);

                cells[0].SendMessage("OnTooltip", true);
                string tip = tipText.text;
                StringAssert.StartsWith("[" + UITools.FormatColorCode(sword.color) + "]" + sword.name, tip);
                StringAssert.Contains("50", tip, "the level");
                StringAssert.Contains("Weapon", tip);
                StringAssert.Contains("+10", tip, "a positive stat with its sign");
                StringAssert.Contains("-3", tip);
                StringAssert.Contains("Sharp.", tip);
                cells[0].SendMessage("OnTooltip", false);
                Frames(60);
                Assert.AreEqual(0f, tipText.alpha, "hidden again");

                // Cells 0 and 1 sit at world (-64, 64) and (64, 64).
                Tap(-64f, 64f);
                Assert.AreEqual("sword", pointer.spriteName, "the carried item's icon on the cursor");
                Assert.AreEqual(new Vector3(12f, 8f, 1f), pointer.transform.localScale);
                Frames(1);
                Assert.IsFalse(cells[0].icon.enabled, "taken out of its cell");
                Tap(64f, 64f);
                Assert.AreEqual("hand", pointer.spriteName, "placed: the cursor's own image again");
                Assert.AreEqual(new Vector3(4f, 6f, 1f), pointer.transform.localScale);
                Assert.AreSame(sword, storage.GetItem(1));
            }
            finally
            {
                GraphicsHost.SetMouse(0f, 0f, false);
            }
        }

        [Test]
        public void ListedItemsAreEquippedAtStartWithinTheirLevelsAndTheListerGoes()
        {
            InvBaseItem helm = Template("helm", 3, InvBaseItem.Slot.Shoulders);
            helm.minLevel = 10;
            helm.maxLevel = 12;
            Database(4, helm, Template("boots", 9, InvBaseItem.Slot.Boots));
            GameObject body = Make("body");
            EquipItems lister = body.AddComponent<EquipItems>();
            lister.itemIds = new[] { (4 << 16) | 3, (4 << 16) | 9, (4 << 16) | 77 };
            Frames(1);
            Assert.IsTrue(lister == null, "gone after its start");
            InvEquipment eq = body.GetComponent<InvEquipment>();
            Assert.IsNotNull(eq, "equipment added when missing");
            InvGameItem worn = eq.GetItem(InvBaseItem.Slot.Shoulders);
            Assert.IsNotNull(worn);
            Assert.AreEqual((4 << 16) | 3, worn.baseItemId);
            Assert.That(worn.itemLevel, Is.InRange(10, 12));
            Assert.That((int)worn.quality, Is.InRange(0, 11));
            Assert.IsNotNull(eq.GetItem(InvBaseItem.Slot.Boots));
        }

        // A template whose levels were entered the wrong way round still gives every level
        // between them (the reversed draw gave only its first).
        [Test]
        public void ReversedLevelsOfATemplateGiveEveryLevelBetweenThem()
        {
            InvBaseItem helm = Template("helm", 3, InvBaseItem.Slot.Shoulders);
            helm.minLevel = 12;
            helm.maxLevel = 10;
            Database(4, helm);
            var levels = new HashSet<int>();
            for (int i = 0; i < 60; ++i)
            {
                GameObject body = Make("body " + i);
                body.AddComponent<EquipItems>().itemIds = new[] { (4 << 16) | 3 };
                Frames(1);
                int level = body.GetComponent<InvEquipment>().GetItem(InvBaseItem.Slot.Shoulders).itemLevel;
                Assert.That(level, Is.InRange(10, 12));
                levels.Add(level);
            }
            CollectionAssert.AreEquivalent(new[] { 10, 11, 12 }, levels);
        }

        static void Tap(float x, float y)
        {
            TouchSteps.Touch(0f, Began, 480f + x, 320f + y);
            TouchSteps.Touch(0f, Ended, 480f + x, 320f + y);
        }
    }
}
