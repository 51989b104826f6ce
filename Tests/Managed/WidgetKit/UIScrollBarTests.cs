using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The scroll bar's value, size, layout of its track and thumb, and fading.
    [TestFixture]
    public class UIScrollBarTests : KitFixture
    {
        UIScrollBar Bar(float width, float height)
        {
            GameObject barObject = Make("bar");
            UIScrollBar bar = barObject.AddComponent<UIScrollBar>();
            GameObject track = MakeChild(barObject, "track");
            track.transform.localScale = new Vector3(width, height, 1f);
            bar.background = track.AddComponent<UISprite>();
            bar.foreground = MakeChild(barObject, "thumb").AddComponent<UISprite>();
            return bar;
        }

        [Test]
        public void TheValueIsClampedAndReportedOncePerChange()
        {
            UIScrollBar bar = Bar(200f, 20f);
            int changes = 0;
            bar.onChange = b => ++changes;
            bar.scrollValue = 1.5f;
            Assert.AreEqual(1f, bar.scrollValue);
            Assert.AreEqual(1, changes);
            bar.scrollValue = 1f;
            Assert.AreEqual(1, changes, "the same value again reports nothing");
            bar.barSize = -1f;
            Assert.AreEqual(0f, bar.barSize);
            Assert.AreEqual(2, changes);
        }

        [Test]
        public void TheThumbIsLaidOutFromValueAndSize()
        {
            UIScrollBar bar = Bar(200f, 20f);
            bar.barSize = 0.25f;
            // (value, inverted, thumb x)
            var cases = new[]
            {
                new { value = 0.5f, inverted = false, x = 75f },
                new { value = 0.5f, inverted = true, x = 75f },
                new { value = 0f, inverted = false, x = 0f },
                new { value = 1f, inverted = false, x = 150f },
                new { value = 0f, inverted = true, x = 150f },
            };
            Transform thumb = bar.foreground.transform;
            foreach (var c in cases)
            {
                bar.scrollValue = c.value;
                bar.inverted = c.inverted;
                Frames(1);
                Assert.AreEqual(new Vector3(50f, 20f, 1f), thumb.localScale, "value " + c.value);
                Assert.AreEqual(new Vector3(c.x, 0f, 0f), thumb.localPosition, "value " + c.value + " inverted " + c.inverted);
            }
            Assert.AreEqual(UIWidget.Pivot.Left, bar.foreground.pivot);

            bar.inverted = false;
            bar.scrollValue = 0.5f;
            bar.direction = UIScrollBar.Direction.Vertical;
            Assert.AreEqual(new Vector3(20f, 200f, 1f), bar.background.transform.localScale, "the track turned across");
            Assert.AreEqual(new Vector3(20f, 50f, 1f), thumb.localScale, "laid out at once");
            Assert.AreEqual(new Vector3(0f, -75f, 0f), thumb.localPosition);
            Assert.AreEqual(UIWidget.Pivot.Top, bar.background.pivot);
        }

        [Test]
        public void PointsAlongTheTrackSetTheValue()
        {
            UIScrollBar bar = Bar(200f, 20f);
            bar.barSize = 0.25f;
            Frames(1);
            // The track runs from x 0 to 200; the thumb's centre can go from 25 to 175.
            bar.SetValueFromLocalPoint(new Vector2(100f, 0f));
            Assert.AreEqual(0.5f, bar.scrollValue, 1e-5f);
            bar.SetValueFromLocalPoint(new Vector2(62.5f, 0f));
            Assert.AreEqual(0.25f, bar.scrollValue, 1e-5f);
            bar.SetValueFromLocalPoint(new Vector2(-30f, 0f));
            Assert.AreEqual(0f, bar.scrollValue);
            bar.barSize = 1f;
            Frames(1);
            bar.SetValueFromLocalPoint(new Vector2(150f, 0f));
            Assert.AreEqual(0f, bar.scrollValue, "a thumb as long as the track has no span");
            bar.inverted = true;
            bar.SetValueFromLocalPoint(new Vector2(150f, 0f));
            Assert.AreEqual(1f, bar.scrollValue);
        }

        [Test]
        public void AlphaZeroDeactivatesBothSprites()
        {
            UIScrollBar bar = Bar(200f, 20f);
            bar.alpha = 0f;
            Assert.IsFalse(bar.foreground.gameObject.activeSelf);
            Assert.IsFalse(bar.background.gameObject.activeSelf);
            bar.alpha = 0.5f;
            Assert.IsTrue(bar.foreground.gameObject.activeSelf);
            Assert.IsTrue(bar.background.gameObject.activeSelf);
            Assert.AreEqual(0.5f, bar.alpha);
            UIScrollBar empty = Make("empty").AddComponent<UIScrollBar>();
            Assert.AreEqual(0f, empty.alpha);
            Frames(1);
        }
    }
}
