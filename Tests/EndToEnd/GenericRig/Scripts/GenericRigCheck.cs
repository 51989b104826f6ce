using System.Globalization;
using KorvaEngine;

// Drives the generic rig's animator through its parameters on set frames and, after each frame's
// evaluation, prints the layers' states and the animated transforms. Builds the arm's skinned
// mesh (a bar along x, the shoulder's half and the elbow's half) at start. Every line it prints
// begins with "GenericRig: ".
public class GenericRigCheck : MonoBehaviour
{
    public Transform shoulder;
    public Transform elbow;
    public Transform door;
    public SkinnedMeshRenderer skin;

    Animator animator;
    int frame;

    void Start()
    {
        animator = GetComponent<Animator>();
        BuildArm();
        Report("layers " + animator.layerCount + " " + animator.GetLayerName(0) + " " + animator.GetLayerName(1));
        // The parameters the bound animator answers; a name it lacks warns.
        animator.logWarnings = true;
        Report("parameter Speed float " + Format(animator.GetFloat("Speed")));
        Report("parameter Open bool " + animator.GetBool("Open"));
        Report("parameter Mode int " + animator.GetInteger("Mode"));
        animator.GetFloat("Missing");
    }

    void Update()
    {
        ++frame;
        if (frame == 3)
        {
            animator.SetInteger("Mode", 1);
            animator.SetFloat("Speed", 0.5f);
        }
        else if (frame == 20)
        {
            animator.SetBool("Open", true);
            animator.SetFloat("Speed", 1.0f);
        }
        else if (frame == 40)
            animator.SetInteger("Mode", 0);
    }

    void LateUpdate()
    {
        string line = "frame " + frame + " speed " + Format(animator.GetFloat("Speed"));
        for (int layer = 0; layer < 2; ++layer)
        {
            AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo(layer);
            line += " layer" + layer + " " + state.nameHash + " " + Format(state.normalizedTime) + " " + animator.IsInTransition(layer) +
                    " " + Format(animator.GetLayerWeight(layer)) + " clips";
            foreach (AnimationInfo info in animator.GetCurrentAnimationClipState(layer))
                line += " " + (info.clip != null ? info.clip.name : "null") + ":" + Format(info.weight);
        }
        line += " shoulder " + Format(shoulder.localRotation) + " " + Format(shoulder.localPosition);
        line += " elbow " + Format(elbow.localRotation) + " door " + Format(door.localRotation);
        Report(line);
        if (frame == 60)
            Application.Quit();
    }

    // Five rings of four corners from x = 0 to 2; the ring at the elbow (x = 1) is shared half and half.
    void BuildArm()
    {
        Vector3[] vertices = new Vector3[20];
        BoneWeight[] weights = new BoneWeight[20];
        for (int ring = 0; ring < 5; ++ring)
        {
            float x = ring * 0.5f;
            for (int corner = 0; corner < 4; ++corner)
            {
                int i = ring * 4 + corner;
                vertices[i] = new Vector3(x, corner < 2 ? -0.12f : 0.12f, corner == 0 || corner == 3 ? -0.12f : 0.12f);
                BoneWeight weight = new BoneWeight();
                weight.boneIndex0 = ring < 2 ? 0 : 1;
                weight.boneIndex1 = 0;
                weight.weight0 = ring == 2 ? 0.5f : 1.0f;
                weight.weight1 = ring == 2 ? 0.5f : 0.0f;
                weights[i] = weight;
            }
        }
        int[] triangles = new int[4 * 4 * 6];
        int t = 0;
        for (int ring = 0; ring < 4; ++ring)
            for (int side = 0; side < 4; ++side)
            {
                int a = ring * 4 + side, b = ring * 4 + (side + 1) % 4;
                int[] quad = { a, b, b + 4, a, b + 4, a + 4 };
                foreach (int index in quad)
                    triangles[t++] = index;
            }
        Mesh mesh = new Mesh();
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        mesh.boneWeights = weights;
        Transform[] bones = { shoulder, elbow };
        Matrix4x4[] bindposes = new Matrix4x4[2];
        for (int i = 0; i < 2; ++i)
            bindposes[i] = bones[i].worldToLocalMatrix * skin.transform.localToWorldMatrix;
        mesh.bindposes = bindposes;
        mesh.RecalculateBounds();
        skin.sharedMesh = mesh;
        skin.bones = bones;
    }

    static string Format(Quaternion q)
    {
        return Format(q.x) + " " + Format(q.y) + " " + Format(q.z) + " " + Format(q.w);
    }

    static string Format(Vector3 v)
    {
        return Format(v.x) + " " + Format(v.y) + " " + Format(v.z);
    }

    static string Format(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    static void Report(string text)
    {
        System.Console.WriteLine("GenericRig: " + text);
    }
}
