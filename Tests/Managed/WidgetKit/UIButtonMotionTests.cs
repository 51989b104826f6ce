using AnimationOrTween;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Buttons that move their target on hover and press, and players that run a target's tweens
    // or clips on a click, through the UI camera's real routing. The camera shows one unit per
    // pixel with the world origin at the screen centre (480, 320); the button is a 100 x 100
    // trigger box there.
    [TestFixture]
    public class UIButtonMotionTests : KitFixture
    {
        const float Began = TouchSteps.Began, Moved = TouchSteps.Moved, Ended = TouchSteps.Ended;
        UICamera mUICam;
        GameObject mButton;

        static void Mouse(float x, float y, bool held)
        {
            Assert.IsTrue(GraphicsHost.SetMouse(x, y, held));
            Frames(1);
        }

        static void Tap()
        {
            TouchSteps.Touch(0f, Began, 480f, 320f);
            TouchSteps.Touch(0f, Ended, 480f, 320f);
        }

        [SetUp]
        public void MakeButton()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            Assert.IsTrue(GraphicsHost.SetMouse(0f, 0f, false));
            mUICam = OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
            mButton = Make("button");
            BoxCollider box = mButton.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100f, 100f, 1f);
            Frames(1);
        }

        [TearDown]
        public void MouseOff()
        {
            mUICam.useMouse = false;
            UICamera.selectedObject = null;
        }

        [Test]
        public void APressReleasedOverTheButtonReturnsToHoverAndOutsideToRest()
        {
            GameObject face = MakeChild(mButton, "face");
            UIButtonOffset offset = mButton.AddComponent<UIButtonOffset>();
            offset.tweenTarget = face.transform;
            offset.hover = new Vector3(0f, 5f, 0f);
            // A touch has no hover: pressed, dragged off and released outside, it goes to rest.
            Frames(1);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            Frames(20);
            Assert.AreEqual(new Vector3(2f, -2f, 0f), face.transform.localPosition);
            TouchSteps.Touch(0f, Moved, 700f, 320f);
            TouchSteps.Touch(0f, Ended, 700f, 320f);
            Frames(20);
            Assert.AreEqual(Vector3.zero, face.transform.localPosition, "released outside: rest");

            mUICam.useMouse = true;
            Mouse(480f, 320f, false);
            Frames(20);
            Assert.AreEqual(new Vector3(0f, 5f, 0f), face.transform.localPosition, "hovered");
            Mouse(480f, 320f, true);
            Frames(20);
            Assert.AreEqual(new Vector3(2f, -2f, 0f), face.transform.localPosition, "pressed: the default offset");
            Mouse(480f, 320f, false);
            Frames(20);
            Assert.AreEqual(new Vector3(0f, 5f, 0f), face.transform.localPosition, "released over it: hover again");
        }

        [Test]
        public void ADisabledButtonSnapsItsTargetBackMidTween()
        {
            mButton.transform.localScale = new Vector3(2f, 2f, 2f);
            UIButtonScale scale = mButton.AddComponent<UIButtonScale>();
            UIButtonRotation rotation = mButton.AddComponent<UIButtonRotation>();
            Frames(1);
            TouchSteps.Touch(0f, Began, 480f, 320f);
            Frames(3);
            Vector3 mid = mButton.transform.localScale;
            Assert.Greater(mid.x, 2f, "growing towards 2 x 1.05");
            Assert.Less(mid.x, 2.1f);
            Assert.AreEqual(Quaternion.identity, mButton.transform.localRotation, "zero angles turn nothing");
            scale.enabled = false;
            Assert.AreEqual(new Vector3(2f, 2f, 2f), mButton.transform.localScale, "back to rest at once");
            Assert.IsFalse(mButton.GetComponent<TweenScale>().enabled, "and the tween stopped");
            Frames(5);
            Assert.AreEqual(new Vector3(2f, 2f, 2f), mButton.transform.localScale);
            rotation.enabled = false;
            TouchSteps.Touch(0f, Ended, 480f, 320f);
        }

        UIButtonTween TweenButton(GameObject target, DisableCondition disable)
        {
            UIButtonTween player = mButton.AddComponent<UIButtonTween>();
            player.tweenTarget = target;
            player.disableWhenFinished = disable;
            return player;
        }

        static TweenPosition Slide(GameObject go, float seconds)
        {
            TweenPosition tween = go.AddComponent<TweenPosition>();
            tween.to = new Vector3(100f, 0f, 0f);
            tween.duration = seconds;
            tween.enabled = false;
            return tween;
        }

        [Test]
        public void DisableAfterForwardDeactivatesOnlyAfterAForwardRun()
        {
            GameObject window = Make("window");
            Slide(window, 0.2f);
            UIButtonTween player = TweenButton(window, DisableCondition.DisableAfterForward);
            player.playDirection = Direction.Reverse;
            Frames(1);
            Tap();
            Frames(30);
            Assert.IsTrue(window.activeSelf, "a backward run leaves it active");
            player.playDirection = Direction.Forward;
            Tap();
            Frames(5);
            Assert.IsTrue(window.activeSelf, "still running");
            Frames(20);
            Assert.AreEqual(new Vector3(100f, 0f, 0f), window.transform.localPosition);
            Assert.IsFalse(window.activeSelf, "deactivated once the forward run ended");

            Tap();
            Assert.IsFalse(window.activeSelf, "an inactive target with DoNothing plays nothing");
            player.ifDisabledOnPlay = EnableCondition.EnableThenPlay;
            player.disableWhenFinished = DisableCondition.DoNotDisable;
            Tap();
            Assert.IsTrue(window.activeSelf, "EnableThenPlay activates it and plays");
        }

        [Test]
        public void ADestroyedTweenerCountsAsStopped()
        {
            GameObject window = Make("window");
            Slide(window, 0.2f);
            TweenPosition longer = Slide(MakeChild(window, "part"), 2f);
            UIButtonTween player = TweenButton(window, DisableCondition.DisableAfterForward);
            player.includeChildren = true;
            Frames(1);
            Tap();
            Frames(3);
            Object.DestroyImmediate(longer);
            Frames(30);
            Assert.IsFalse(window.activeSelf, "the tweener that is gone does not keep the check waiting or throwing");

            GameObject bare = Make("bare");
            TweenButton(bare, DisableCondition.DisableAfterReverse).tweenGroup = 0;
            Frames(1);
            foreach (UIButtonTween b in mButton.GetComponents<UIButtonTween>())
                if (b.tweenTarget == window)
                    b.enabled = false;
            Tap();
            Assert.IsFalse(bare.activeSelf, "no tweeners with a disable condition: deactivated at once");
        }

        // Played before its start, with no target set yet: the target is its own object, which
        // goes inactive at once with no tweeners and a disable condition (it deactivated a null
        // target and threw).
        [Test]
        public void APlayBeforeStartDeactivatesItsOwnObject()
        {
            GameObject bare = Make("bare");
            UIButtonTween player = bare.AddComponent<UIButtonTween>();
            player.disableWhenFinished = DisableCondition.DisableAfterForward;
            Assert.IsNull(player.tweenTarget, "not started");
            player.Play(true);
            Assert.IsFalse(bare.activeSelf);
        }

        [Test]
        public void AClickPlaysTheClipOnRealTime()
        {
            GameObject panel = Make("panel");
            var clip = new AnimationClip();
            clip.name = "open";
            clip.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 0.5f, 50f));
            Animation anim = panel.AddComponent<Animation>();
            anim.AddClip(clip, "open");
            UIButtonPlayAnimation player = mButton.AddComponent<UIButtonPlayAnimation>();
            player.target = anim;
            player.clipName = "open";
            player.disableWhenFinished = DisableCondition.DisableAfterForward;
            int finished = 0;
            player.onFinished = a => ++finished;
            Frames(1);
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                Tap();
                Frames(40);
            }
            finally
            {
                Time.timeScale = scale;
            }
            Assert.AreEqual(50f, panel.transform.localPosition.y, 1e-3f);
            Assert.AreEqual(1, finished);
            Assert.IsFalse(panel.activeSelf, "deactivated after the forward play");
        }
    }
}
