using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The mission track: the bar's fill, the markers' places along the track and the current
    // step's mark and reward, from the mission manager's rows.
    [TestFixture]
    public class MissionProgressTests : PopupFixture
    {
        MissionManager missions;

        [TearDown]
        public void AClearMissions()
        {
            if (missions != null)
                KorvaEngine.Object.DestroyImmediate(missions.gameObject);
            missions = null;
            MissionManager.Instance = null;
            CleanPopups();
        }

        void Missions(int step, params int[] kinds)
        {
            missions = Make("Missions").AddComponent<MissionManager>();
            Assert.AreSame(missions, MissionManager.GetInstance());
            for (int i = 0; i < kinds.Length; ++i)
                missions.rewards.Add(i + 1, new MissionRewardInfo(i + 1, kinds[i], 0, 100 * (i + 1)));
            missions.SetStep(step);
            // The period's end resets the step: not during the test.
            missions.SetTimer(3600f);
        }

        GameObject[] KindIcons(GameObject parent)
        {
            var icons = new GameObject[4];
            for (int k = 0; k < icons.Length; ++k)
                icons[k] = Child(parent, "Kind" + k);
            return icons;
        }

        PanelPopupMissionProgress Popup()
        {
            GameObject root = Make("PanelPopupMissionProgress");
            root.transform.parent = uiCamera.transform;
            PanelPopupMissionProgress popup = root.AddComponent<PanelPopupMissionProgress>();
            popup.markerParent = Child(root, "Markers");
            popup.fillBar = Child(root, "FillBar").AddComponent<UISprite>();
            GameObject marker = Child(root, "Marker");
            PanelPopupMissionProgressMarker markerView = marker.AddComponent<PanelPopupMissionProgressMarker>();
            markerView.kindIcons = KindIcons(marker);
            markerView.currentMark = Child(marker, "Current");
            popup.markerPrefab = marker;
            popup.trackStart = Child(root, "TrackStart").transform;
            popup.trackStart.localPosition = new Vector3(-120f, 10f, 0f);
            popup.trackEnd = Child(root, "TrackEnd").transform;
            popup.trackEnd.localPosition = new Vector3(120f, 30f, 0f);
            GameObject reward = Child(root, "Reward");
            PanelPopupMissionProgressReward rewardView = reward.AddComponent<PanelPopupMissionProgressReward>();
            rewardView.kindIcons = KindIcons(reward);
            for (int k = 0; k < 4; ++k)
                rewardView.amountLabels[k] = Label(rewardView.kindIcons[k], "Amount");
            popup.currentReward = rewardView;
            popup.closeButton = Button(root, "CloseButton");
            root.SetActive(false);
            return popup;
        }

        static int ActiveKind(GameObject[] icons)
        {
            int found = -1;
            for (int k = 0; k < icons.Length; ++k)
            {
                if (icons[k].activeSelf)
                {
                    Assert.AreEqual(-1, found, "one kind shown");
                    found = k;
                }
            }
            return found;
        }

        // The rows' kinds, the current step, the fill expected and each marker's x (the track
        // runs from x -120 to 120, y 10 to 30).
        public static readonly object[] Tracks =
        {
            new object[] { new[] { 0, 1, 2, 3, 1 }, 1, 0f, new[] { -120f, -60f, 0f, 60f, 120f } },
            new object[] { new[] { 0, 1, 2, 3, 1 }, 3, 0.5f, new[] { -120f, -60f, 0f, 60f, 120f } },
            new object[] { new[] { 0, 1, 2, 3, 1 }, 5, 1f, new[] { -120f, -60f, 0f, 60f, 120f } },
            new object[] { new[] { 2, 0, 3 }, 9, 1f, new[] { -120f, 0f, 120f } },
            // One row: no length to divide; the bar is full and the marker at the track's end.
            new object[] { new[] { 3 }, 1, 1f, new[] { 120f } },
        };

        [TestCaseSource("Tracks")]
        public void TheTrackShowsTheStepsRows(int[] kinds, int step, float fill, float[] xs)
        {
            Missions(step, kinds);
            PanelPopupMissionProgress popup = Popup();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.IsFalse(popup.markerPrefab.activeSelf, "the template stays hidden");
            Assert.AreEqual(fill, popup.fillBar.fillAmount, 1e-5f);
            Assert.AreEqual(kinds.Length, popup.markers.Count);
            for (int i = 0; i < kinds.Length; ++i)
            {
                GameObject marker = popup.markers[i];
                Assert.AreSame(popup.markerParent.transform, marker.transform.parent);
                Vector3 place = marker.transform.localPosition;
                Assert.AreEqual(xs[i], place.x, 1e-3f, "marker " + i);
                Assert.AreEqual(10f + (xs[i] + 120f) / 12f, place.y, 1e-3f, "marker " + i);
                Assert.IsFalse(float.IsNaN(place.x) || float.IsNaN(place.y));
                var view = marker.GetComponent<PanelPopupMissionProgressMarker>();
                Assert.AreEqual(kinds[i], ActiveKind(view.kindIcons), "marker " + i + "'s kind");
                Assert.AreEqual(i + 1 == step, view.currentMark.activeSelf, "marker " + i + "'s current mark");
            }
            PanelPopupMissionProgressReward reward = popup.currentReward;
            Assert.AreEqual(step <= kinds.Length ? kinds[step - 1] : -1, ActiveKind(reward.kindIcons), "the current reward's kind");
        }

        [Test]
        public void ThePopupControllersMissionPopupIsTheTrack()
        {
            Missions(2, 0, 1, 2);
            PanelPopupMissionProgress popup = Popup();
            PopupController controller = Make("Popups").AddComponent<PopupController>();
            controller.missionPopup = popup;
            controller.ShowMissionPopup();
            RunFrames(2);
            Assert.IsTrue(popup.gameObject.activeSelf, "shown");
            Assert.AreSame(popup, PanelManager.GetCurrentPanel());
            Assert.AreEqual(3, popup.markers.Count);
            Assert.AreEqual(0.5f, popup.fillBar.fillAmount, 1e-5f);
        }

        [Test]
        public void ReopeningReplacesTheMarkersAndTheCloseButtonCloses()
        {
            Missions(2, 0, 1, 2);
            PanelPopupMissionProgress popup = Popup();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            var first = new List<GameObject>(popup.markers);
            Click(popup.closeButton);
            RunFrames(3);
            Assert.IsFalse(popup.gameObject.activeSelf, "closed");

            missions.rewards.Add(4, new MissionRewardInfo(4, 3, 0, 7));
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual(4, popup.markers.Count);
            foreach (GameObject old in first)
                Assert.IsTrue(old == null, "the old markers are gone");
            Assert.AreEqual(4, popup.markerParent.transform.childCount);
            Assert.AreEqual(1f / 3f, popup.fillBar.fillAmount, 1e-5f);
        }
    }
}
