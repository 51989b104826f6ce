using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Counts how often it is switched on and off.
    public class SwitchCounter : MonoBehaviour
    {
        public int switches;

        void OnEnable() { ++switches; }
        void OnDisable() { ++switches; }
    }

    // Checkboxes alone and in radio groups, their controlled objects and saved options.
    [TestFixture]
    public class UICheckboxTests : KitFixture
    {
        readonly List<string> mHeard = new List<string>();

        UICheckbox Checkbox(GameObject parent, string name, bool startsChecked)
        {
            GameObject go = parent != null ? MakeChild(parent, name) : Make(name);
            UICheckbox cb = go.AddComponent<UICheckbox>();
            cb.startsChecked = startsChecked;
            cb.onStateChange = state => mHeard.Add(name + " " + state + " current " + (UICheckbox.current != null ? UICheckbox.current.name : "none"));
            return cb;
        }

        [SetUp]
        public void Clear()
        {
            mHeard.Clear();
            foreach (string key in new[] { "Saved Option Quality", "Saved Option Sound", "Saved Option Size", "size key" })
                PlayerPrefs.DeleteKey(key);
        }

        [Test]
        public void CheckingARadioMemberUnchecksAndAnnouncesTheOthersFirst()
        {
            GameObject group = Make("group");
            UICheckbox a = Checkbox(group, "a", true);
            UICheckbox b = Checkbox(group, "b", false);
            UICheckbox c = Checkbox(group, "c", false);
            foreach (UICheckbox cb in new[] { a, b, c })
                cb.radioButtonRoot = group.transform;
            Frames(1);
            Assert.IsTrue(a.isChecked && !b.isChecked && !c.isChecked);
            mHeard.Clear();

            b.isChecked = true;
            Assert.AreEqual(new[] { "a False current a", "b True current b" }, mHeard.ToArray());
            Assert.IsNull(UICheckbox.current, "nobody announces after");
            mHeard.Clear();
            b.isChecked = false;
            b.SendMessage("OnClick");
            Assert.IsTrue(b.isChecked, "the checked member is unchecked only by checking another");
            Assert.AreEqual(0, mHeard.Count);

            c.optionCanBeNone = true;
            c.isChecked = true;
            c.isChecked = false;
            Assert.AreEqual(new[] { "b False current b", "c True current c", "c False current c" }, mHeard.ToArray(),
                            "a group that may be empty");
        }

        [Test]
        public void BeforeItsFirstFrameACheckboxReportsItsStartState()
        {
            GameObject go = Make("late");
            go.SetActive(false);
            UICheckbox cb = go.AddComponent<UICheckbox>();
            cb.startsChecked = false;
            Assert.IsFalse(cb.isChecked, "not yet awake");
            go.SetActive(true);
            Assert.IsFalse(cb.isChecked, "awake, not yet started");
            cb.isChecked = true;
            Assert.IsTrue(cb.isChecked, "set before the start");
            Frames(1);
            Assert.IsTrue(cb.isChecked, "started as set");
        }

        [Test]
        public void TheCheckSpriteFadesAndTheActivateMessageDrivesTheControlledObject()
        {
            UICheckbox cb = Checkbox(null, "box", true);
            UISprite check = MakeChild(cb.gameObject, "check").AddComponent<UISprite>();
            cb.checkSprite = check;
            GameObject shown = Make("shown");
            UICheckboxControlledObject controlled = cb.gameObject.AddComponent<UICheckboxControlledObject>();
            controlled.target = shown;
            controlled.inverse = true;
            Frames(1);
            Assert.AreEqual(1f, check.alpha);
            Assert.IsFalse(shown.activeSelf, "inverse: hidden while checked");
            cb.SendMessage("OnClick");
            Frames(4);
            Assert.That(check.alpha, Is.GreaterThan(0f).And.LessThan(1f), "a fade, not a jump");
            Frames(8);
            Assert.AreEqual(0f, check.alpha, "faded out in 0.15 s");
            Assert.IsTrue(shown.activeSelf);
        }

        [Test]
        public void ACheckboxGroupAppliesAndStoresTheCheckedName()
        {
            GameObject quality = Make("Quality");
            UICheckbox low = Checkbox(quality, "Low", false);
            UICheckbox high = Checkbox(quality, "High", false);
            low.radioButtonRoot = high.radioButtonRoot = quality.transform;
            PlayerPrefs.SetString("Saved Option Quality", "High");
            UISavedOption saved = quality.AddComponent<UISavedOption>();
            Assert.AreEqual("Saved Option Quality", saved.storageKey);
            Frames(1);
            Assert.IsTrue(high.isChecked);
            Assert.IsFalse(low.isChecked);
            low.isChecked = true;
            saved.enabled = false;
            Assert.AreEqual("Low", PlayerPrefs.GetString("Saved Option Quality"), "the first checked one, on disable");
        }

        [Test]
        public void ASingleCheckboxStoresEachChangeAndComesUpCheckedWhenNeverStored()
        {
            UICheckbox sound = Checkbox(null, "Sound", false);
            UISavedOption saved = sound.gameObject.AddComponent<UISavedOption>();
            Frames(1);
            Assert.IsTrue(sound.isChecked, "nothing stored: checked");
            sound.isChecked = false;
            Assert.AreEqual(0, PlayerPrefs.GetInt("Saved Option Sound", 5));
            sound.isChecked = true;
            saved.enabled = false;
            PlayerPrefs.SetInt("Saved Option Sound", 0);
            saved.enabled = true;
            Assert.IsFalse(sound.isChecked, "the stored 0 applied on enable");
        }

        [Test]
        public void APopupListKeepsItsSelectionWhenNothingIsStored()
        {
            GameObject go = Make("Size");
            UIPopupList list = go.AddComponent<UIPopupList>();
            list.items = new List<string> { "Small", "Large" };
            UISavedOption saved = go.AddComponent<UISavedOption>();
            Frames(1);
            Assert.AreEqual("Small", list.selection);
            list.selection = "Large";
            Assert.AreEqual("Large", PlayerPrefs.GetString("Saved Option Size"));
            saved.prefsKey = "size key";
            Assert.AreEqual("size key", saved.storageKey);
            PlayerPrefs.SetString("size key", "Small");
            saved.enabled = false;
            saved.enabled = true;
            Assert.AreEqual("Small", list.selection);
        }

        [Test]
        public void AControlledComponentFollowsItsOwnCheckboxOnceAndAnotherByMessage()
        {
            UICheckbox cb = Checkbox(null, "box", true);
            SwitchCounter own = Make("own target").AddComponent<SwitchCounter>();
            UICheckboxControlledComponent controlled = cb.gameObject.AddComponent<UICheckboxControlledComponent>();
            controlled.target = own;
            // A second checkbox whose activate message goes to another object's controlled component.
            UICheckbox remote = Checkbox(null, "remote", false);
            GameObject receiver = Make("receiver");
            remote.eventReceiver = receiver;
            SwitchCounter other = Make("other target").AddComponent<SwitchCounter>();
            UICheckboxControlledComponent byMessage = receiver.AddComponent<UICheckboxControlledComponent>();
            byMessage.target = other;
            byMessage.inverse = true;
            Frames(1);
            Assert.IsTrue(own.enabled);
            Assert.IsTrue(other.enabled, "inverse of unchecked");
            int ownSwitches = own.switches, otherSwitches = other.switches;
            cb.isChecked = false;
            Assert.IsFalse(own.enabled);
            Assert.AreEqual(ownSwitches + 1, own.switches, "the delegate alone drives it, not the message too");
            cb.isChecked = true;
            Assert.IsTrue(own.enabled);
            remote.isChecked = true;
            Assert.IsFalse(other.enabled, "the message drives the other, inverted");
            Assert.AreEqual(otherSwitches + 1, other.switches);
            byMessage.enabled = false;
            remote.isChecked = false;
            Assert.IsFalse(other.enabled, "a disabled controller leaves its target");
        }
    }
}
