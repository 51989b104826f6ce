using System.Collections.Generic;
using KorvaEngine;

// The mission steps as a track: the bar filled up to the current step, a marker per reward row
// placed by its step number, and the current step's reward.
public class PanelPopupMissionProgress : PanelBase
{
    public GameObject markerParent;
    public UISprite fillBar;
    public GameObject markerPrefab;
    public Transform trackStart;
    public Transform trackEnd;
    public PanelPopupMissionProgressReward currentReward;
    public GameObject closeButton;

    public readonly List<GameObject> markers = new List<GameObject>();
    int currentStep;
    int stepCount;

    void Start()
    {
        if (markerPrefab != null)
            markerPrefab.SetActive(false);
        if (closeButton == null)
            Debug.LogError(name + ": the mission popup has no close button");
        else
            UIEventListener.Get(closeButton).onClick = clicked => Close();
    }

    public override void OnOpen(bool firstTime)
    {
        MissionManager missions = MissionManager.GetInstance();
        if (missions == null)
        {
            Debug.LogError(name + ": no mission manager to show");
            return;
        }
        if (currentReward != null)
            currentReward.SetData(missions.GetCurrentReward());
        foreach (GameObject marker in markers)
            Destroy(marker);
        markers.Clear();
        currentStep = missions.GetStep();
        MissionRewardInfo[] rows = missions.GetRewards();
        System.Array.Sort(rows, (a, b) => a.Id.CompareTo(b.Id));
        stepCount = rows.Length;
        if (fillBar != null)
            fillBar.fillAmount = Mathf.Clamp01(TrackFraction(currentStep, stepCount));
        if (markerPrefab == null || trackStart == null || trackEnd == null || markerParent == null)
        {
            Debug.LogError(name + ": the mission popup's track is not wired");
            return;
        }
        foreach (MissionRewardInfo row in rows)
        {
            GameObject marker = (GameObject)Instantiate(markerPrefab);
            marker.SetActive(true);
            marker.name = markerPrefab.name + row.Id.ToString("D3", System.Globalization.CultureInfo.InvariantCulture);
            float t = TrackFraction(row.Id, stepCount);
            Vector3 place = (trackEnd.localPosition - trackStart.localPosition) * t + trackStart.localPosition;
            Transform placed = marker.transform;
            Vector3 scale = markerPrefab.transform.localScale;
            Quaternion rotation = markerPrefab.transform.localRotation;
            placed.parent = markerParent.transform;
            placed.localPosition = place;
            placed.localRotation = rotation;
            placed.localScale = scale;
            PanelPopupMissionProgressMarker view = marker.GetComponent<PanelPopupMissionProgressMarker>();
            if (view != null)
                view.SetData(row, row.Id == currentStep);
            markers.Add(marker);
        }
    }

    // Where a step sits along the track. A track of one step has no length to divide: its only
    // step is both first and last, so it sits at the end and the bar is full.
    public static float TrackFraction(int step, int count)
    {
        if (count <= 1)
            return 1f;
        return (float)(step - 1) / (float)(count - 1);
    }
}
